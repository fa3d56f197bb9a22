#pragma once

namespace quarzo {

// The level codes of the single-player games: the number that names a mode in analytics, in
// the game-session log and on the leaderboard. The leaderboard shows the first two; the others
// are kept for the analytics names of modes that have no scene.
enum class SingleMode : int {
    ARCADE = 9901,  // the endless game
    TIME = 9902,    // the time-limit game
    DISTANCE = 9903,
    PERIMETER = 9904,
    DUNK = 9905,
    THREE_POINTER = 9906,
};

// The level code of `mode` as the log rows, the server and analytics carry it.
constexpr int levelCode(SingleMode mode) {
    return static_cast<int>(mode);
}

}  // namespace quarzo
