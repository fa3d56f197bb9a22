#pragma once

namespace engine {
class Engine;
}

namespace quarzo {

// What --autoplay ranking asks for.
struct RankingAutoplayOptions {
    long long frameLimit = -1;  // >= 0: stop after this many frames (a look at the screen)
};

// Opens the leaderboard from the boot scene's start menu through its real buttons, shows every
// level over every period and prints one JSON line with the rows as the screen showed them.
// Returns the exit code: 0 when every list was read (or the run stopped at its frame limit), 1
// with a one-line reason when it could not finish within 60 s of game time, 2 without the boot
// scene.
int runRankingAutoplay(engine::Engine& engine, const RankingAutoplayOptions& options);

}  // namespace quarzo
