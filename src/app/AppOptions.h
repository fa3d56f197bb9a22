#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarzo {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    bool verbose = false;       // every log line on the console, not only the faults
    bool traceStartup = false;  // log each start-up step's milliseconds and the first frames
    std::string dataDir;        // empty: the platform default
    std::string assetsDir;      // empty: the built-in assets folder
    long long frames = -1;      // run this many frames, then exit; < 0: until the game quits
    std::string scene;          // start here instead of the boot scene
    std::string screenshot;     // write the last frame as PNG
    float renderScale = 0;      // the 3D scene's size in the window, 0.5 to 1; 0: chosen each frame
    bool showFps = false;       // frame time, rate and scene scale in a corner and in the log
    // Frames a second: a window runs at its display's refresh (60 when unknown) unless this says
    // otherwise, 0 uncapped; a headless run is uncapped unless this is given.
    std::optional<int> fps;
    std::string server;  // game server base URL (overrides the settings file)
    std::optional<std::uint32_t> seed;
    int throws = 0;        // bot throws at the resting hoop, one JSON line each
    std::string autoplay;  // "time", "endless" or "stage": the bot plays a whole game; "store": it
                           // shops; "power": practice; "profile": see below
    int shots = 10;        // autoplay power: throws of the power shooter
    int maxStages = 10;    // stage autoplay: the bot stops throwing after this many stages
    int revives = 0;
    bool doubleReward = false;
    std::string nickname;  // --autoplay profile: the name and the avatar set through the panel
    int avatar = 0;
    std::vector<std::string> taps;  // scene runs: "NAME@FRAME", a tap on that button then
};

}  // namespace quarzo
