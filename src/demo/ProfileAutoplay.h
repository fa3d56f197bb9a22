#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace quarzo {

// What --autoplay profile asks for.
struct ProfileAutoplayOptions {
    std::string nickname;
    int avatar = 0;
    long long frameLimit = -1;  // >= 0: stop after this many frames (a look at the panel)
};

// Sets the nickname and the avatar through the profile settings panel from the boot scene
// (ProfileDirector), then prints one JSON line read back from the store and the screen:
// {"mode":"profile","uname":...,"avatar":N,"refused":"<the refusal shown>"}. Returns 0 when the
// server stored the snapshot (or the run stopped at its frame limit); 1 when the run could not
// finish within 60 s of game time, its one line of output then the reason; 2 without the boot
// scene, or without a nickname or a positive avatar id.
int runProfileAutoplay(engine::Engine& engine, const ProfileAutoplayOptions& options);

}  // namespace quarzo
