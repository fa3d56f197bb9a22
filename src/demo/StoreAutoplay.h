#pragma once
#include <cstdint>

namespace engine {
class Engine;
}

namespace quarzo {

// What --autoplay store asks for.
struct StoreAutoplayOptions {
    std::uint32_t seed = 1;
    bool waitForUploads = false;  // with a game server the run ends once the ledger is uploaded
    long long frameLimit = -1;    // >= 0: stop after this many frames (a look at the store)
};

// The ball store through its real buttons from the boot scene: the start menu's BALLS button,
// the gift video watched to its end, the cheapest skin the wallet affords bought through the
// confirm dialog, its use control, the way back to the menu. Prints one JSON line
// {"mode":"store","bought":ID,"price":P,"gift":G,"balance":B,"ball_using":ID} read back from
// the store and the screens. Returns the exit code: 0 when all of it happened (or the run
// stopped at its frame limit), 1 when nothing was affordable ("bought":null) or the run could
// not finish within 60 s of game time (with a one-line reason on standard error), 2 without
// the boot scene.
int runStoreAutoplay(engine::Engine& engine, const StoreAutoplayOptions& options);

}  // namespace quarzo
