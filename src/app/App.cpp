#include "app/App.h"

#include <exception>
#include <iostream>
#include <memory>

#include "app/FpsOverlay.h"
#include "app/Startup.h"
#include "demo/AutoplayRun.h"
#include "demo/PowerAutoplay.h"
#include "demo/ProfileAutoplay.h"
#include "demo/RankingAutoplay.h"
#include "demo/ScriptedTaps.h"
#include "demo/StageAutoplay.h"
#include "demo/StoreAutoplay.h"
#include "demo/ThrowsRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/HttpClient.h"
#include "scenes/PersistentSingletons.h"
#include "scenes/SceneList.h"

namespace quarzo {

namespace {

// A headless run without --frames stops here, so a stuck scene cannot run forever: ten
// minutes of game time.
constexpr long long kHeadlessFrameLimit = 36000;
// The bot's runs replay the same game for the same seed; this one when none is given.
constexpr std::uint32_t kDefaultSeed = 1;

// --throws N: the bot throws N balls at the resting hoop, one JSON line each.
int runThrowsMode(engine::Engine& engine, const AppOptions& options) {
    const ThrowsSummary s =
        runThrows(engine, options.throws, options.seed.value_or(kDefaultSeed), std::cout);
    return s.throws == options.throws ? 0 : 1;
}

// --autoplay time|endless: the bot plays a whole game through the real screens; power: the
// bot practises with the power shooter; ranking: it shows every leaderboard.
int runAutoplayMode(engine::Engine& engine, const AppOptions& options) {
    // --frames stops the run early (a screenshot of that frame, a look at the game so far).
    const long long frameLimit = options.frames > 0 ? options.frames : -1;
    if (options.autoplay == "ranking")
        return runRankingAutoplay(engine, {frameLimit});
    if (options.autoplay == "power")
        return runPowerAutoplay(engine, options.shots, options.seed.value_or(kDefaultSeed),
                                frameLimit);
    AutoplayOptions autoplay;
    autoplay.timeMode = options.autoplay == "time";
    autoplay.revives = options.revives;
    autoplay.doubleReward = options.doubleReward;
    autoplay.waitForUploads = !options.server.empty();
    autoplay.seed = options.seed.value_or(kDefaultSeed);
    autoplay.frameLimit = frameLimit;
    return runAutoplay(engine, autoplay);
}

// --autoplay profile: the nickname and the avatar set through the profile settings panel.
int runProfileMode(engine::Engine& engine, const AppOptions& options) {
    ProfileAutoplayOptions profile;
    profile.nickname = options.nickname;
    profile.avatar = options.avatar;
    profile.frameLimit = options.frames > 0 ? options.frames : -1;
    return runProfileAutoplay(engine, profile);
}

// --autoplay store: the bot shops in the ball store through its real buttons.
int runStoreAutoplayMode(engine::Engine& engine, const AppOptions& options) {
    StoreAutoplayOptions store;
    store.seed = options.seed.value_or(kDefaultSeed);
    store.waitForUploads = !options.server.empty();
    store.frameLimit = options.frames > 0 ? options.frames : -1;
    return runStoreAutoplay(engine, store);
}

// --autoplay stage: the bot plays a stage run through the real screens.
int runStageAutoplayMode(engine::Engine& engine, const AppOptions& options) {
    StageAutoplayOptions stage;
    stage.seed = options.seed.value_or(kDefaultSeed);
    stage.maxStages = options.maxStages;
    stage.frameLimit = options.frames > 0 ? options.frames : -1;
    return runStageAutoplay(engine, stage);
}

// The menu scene, whose first frame closes the start-up timeline.
constexpr const char* kMenuScene = "StartScene";

// A player's run: the boot scene (or --scene) until the game quits or --frames have run.
int runScenes(engine::Engine& engine, const AppOptions& options, StartupTimeline* timeline) {
    const std::string scene = options.scene.empty() ? kBootScene : options.scene;
    // A run that skips the boot scene still needs the persistent singletons first.
    ensurePersistentSingletons();
    if (!engine.scenes().loadNow(scene)) {
        engine::logf("Quarzo cannot start: no scene named \"{}\"", scene);
        return 2;
    }
    long long limit = options.frames;
    if (limit < 0 && options.headless)
        limit = kHeadlessFrameLimit;
    std::vector<ScriptedTaps::Tap> taps;
    for (const std::string& text : options.taps)
        if (auto tap = ScriptedTaps::parse(text))
            taps.push_back(*tap);
    ScriptedTaps tapper(engine, std::move(taps));
    bool menuShown = false;
    for (long long frame = 0; !engine.quitRequested() && (limit < 0 || frame < limit); ++frame) {
        tapper.beforeFrame(frame);
        // The scene that a frame shows is the one active when it starts (a load lands at its end).
        const bool inMenu = engine.scenes().activeSceneName() == kMenuScene;
        engine.frame();
        if (!timeline || menuShown)
            continue;
        if (frame == 0)
            timeline->mark("first frame (" + engine.scenes().activeSceneName() + ")");
        if (inMenu) {
            menuShown = true;
            timeline->mark("first menu frame");
            timeline->log();
        }
    }
    if (timeline && !menuShown)
        timeline->log();
    engine::logf("Quarzo stopping after {} frames ({:.2f} s of game time)",
                 engine.time().frameCount, engine.time().unscaledTime);
    return engine.exitCode();
}

}  // namespace

int runApp(const AppOptions& options) {
    StartupTimeline timeline;
    timeline.begin();
    StartupTimeline* trace = options.traceStartup ? &timeline : nullptr;
    // 1. The data directory, the log and the analytics stream: everything after may log.
    const std::string dataDir =
        options.dataDir.empty() ? engine::DataDirectory::defaultFor("quarzo") : options.dataDir;
    if (!engine::DataDirectory::set(dataDir))
        return 1;
    engine::Log::openFile(engine::DataDirectory::file("quarzo.log"));
    timeline.mark("data directory and log");
    // The file keeps every line; the console only the faults, unless asked for all.
    engine::Log::setConsole(options.verbose ? engine::Log::Console::Everything
                                            : engine::Log::Console::Faults);
    engine::logf("Quarzo {} starting, data in {}{}", QUARZO_VERSION, dataDir,
                 options.headless ? " (headless)" : "");
    engine::AnalyticsSink::install(std::make_shared<engine::JsonLinesAnalyticsSink>(
        engine::DataDirectory::file("analytics.jsonl")));
    if (options.seed)
        engine::Random::seed(*options.seed);

    // 2. The engine on its clock. A screenshot run steps the virtual clock too, so frame N shows
    // the same moment every time.
    std::unique_ptr<engine::Clock> clock;
    engine::VirtualClock* virtualClock = nullptr;
    if (options.headless || !options.screenshot.empty()) {
        auto v = std::make_unique<engine::VirtualClock>();
        virtualClock = v.get();
        clock = std::move(v);
    } else {
        clock = std::make_unique<engine::RealClock>();
    }
    engine::Engine engine(std::move(clock));
    timeline.mark("engine");

    // 3. The start-up steps (Startup.cpp): resources, settings, window, physics, network, audio,
    // UI, ads, the game configuration, the scenes and the frame rate. One that cannot go on stops
    // the run with
    // its message instead of playing in a broken state.
    try {
        runStartup(startupSteps(), engine, options, &timeline);
    } catch (const std::exception& e) {
        engine::logf("Quarzo cannot start: {}", e.what());
        engine::Log::closeFile();
        return 1;
    }

    // A headless run against a real server waits for its replies in virtual time, so each lands
    // at the same game time however busy the machine is (a run without one stays as it was).
    if (virtualClock && !options.server.empty()) {
        constexpr double kMaxWaitForServerSeconds = 10.0;
        constexpr int kPollMilliseconds = 5;
        virtualClock->holdWhile(
            [&engine] {
                engine::HttpClient& http = engine::HttpClient::of(engine);
                http.poll();
                if (http.inFlight() == 0)
                    return false;
                http.waitForActivity(kPollMilliseconds);
                return true;
            },
            kMaxWaitForServerSeconds);
    }

    if (options.showFps)
        showFpsOverlay();

    // 4. The run mode: the bot's throws, a whole game by the bot, the store by the bot, or the
    // scenes.
    int code = 0;
    const bool scenesRun = options.throws <= 0 && options.autoplay.empty();
    if (trace && !scenesRun)
        trace->log();
    if (options.throws > 0)
        code = runThrowsMode(engine, options);
    else if (options.autoplay == "profile")
        code = runProfileMode(engine, options);
    else if (options.autoplay == "store")
        code = runStoreAutoplayMode(engine, options);
    else if (options.autoplay == "stage")
        code = runStageAutoplayMode(engine, options);
    else if (!options.autoplay.empty())
        code = runAutoplayMode(engine, options);
    else
        code = runScenes(engine, options, trace);
    engine::Log::closeFile();
    return code;
}

}  // namespace quarzo
