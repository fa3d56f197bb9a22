#pragma once
#include <cstdint>

namespace engine {
class Engine;
}

namespace quarzo {

// What --autoplay asks for.
struct AutoplayOptions {
    bool timeMode = true;
    int revives = 0;  // revives to take through rewarded videos
    bool doubleReward = false;
    bool waitForUploads = false;  // a run with a game server ends once its uploads are done
    std::uint32_t seed = 1;
    long long frameLimit = -1;  // >= 0: stop after this many frames (a look at the game so far)
};

// One whole game through the real screens from the boot scene, played by the bot, then one
// JSON line with its figures on standard output. Returns the exit code: 0 for a finished game
// (or a run stopped at its frame limit), 1 when no result came, 2 without the boot scene.
int runAutoplay(engine::Engine& engine, const AutoplayOptions& options);

}  // namespace quarzo
