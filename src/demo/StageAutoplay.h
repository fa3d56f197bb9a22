#pragma once
#include <cstdint>

namespace engine {
class Engine;
}

namespace quarzo {

// What --autoplay stage asks for.
struct StageAutoplayOptions {
    std::uint32_t seed = 1;
    int maxStages = 10;         // the bot stops throwing after passing this many stages
    long long frameLimit = -1;  // >= 0: stop after this many frames (a look at the run so far)
};

// One stage run through the real screens from the boot scene, played by the bot, then one JSON
// line with its figures on standard output. Returns the exit code: 0 for a finished run (or a
// run stopped at its frame limit), 1 when no result came, 2 without the boot scene.
int runStageAutoplay(engine::Engine& engine, const StageAutoplayOptions& options);

}  // namespace quarzo
