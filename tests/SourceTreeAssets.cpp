// Test and benchmark binaries run from the build tree, where nothing lies beside them: they read
// the source tree's assets when no other folder is named (engine::Resources::chooseRoot looks for
// this symbol). The game and the server never link this file.
extern "C" const char* const quarzoSourceTreeAssets = QUARZO_ASSETS_DIR;
