// The browser's entry point, in place of main.cpp: the page hands over its origin (the game
// server), the data directory is brought back from IndexedDB, and the browser drives the frames
// (requestAnimationFrame) instead of a loop. The data directory goes back to IndexedDB after
// every committed database change, every few seconds of play and whenever the page is hidden;
// the log and the analytics stream stay in memory so they never slow those flushes.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "app/AppOptions.h"
#include "app/Startup.h"
#include "data/DataPlayer.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/DataDirectory.h"
#include "scenes/PersistentSingletons.h"
#include "scenes/SceneList.h"

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kScratchDir = "/tmp";
constexpr double kPeriodicFlushSeconds = 5.0;

std::unique_ptr<engine::Engine> g_engine;
// What the page may ask about (quarzo_state): the scene shown and since when, the cost of the
// frames (a running mean of the engine's frame in milliseconds).
std::string g_scene;
double g_sceneShownAt = 0;
double g_frameMs = 0;
long long g_frames = 0;
bool g_commitSinceFlush = false;
bool g_flushing = false;
double g_lastFlush = 0;

// Every connection the game opens reports its commits; the flush follows at the frame's end,
// once the commit is complete.
int onCommit(void*) {
    g_commitSinceFlush = true;
    return 0;  // let the commit go on
}

int registerCommitHook(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, &onCommit, nullptr);
    return SQLITE_OK;
}

// clang-format off
// Writes the data directory back to IndexedDB; quarzo_flush_done follows.
EM_JS(void, startFlush, (), {
    FS.syncfs(false, function(error) {
        if (error)
            console.warn("quarzo: saving the data directory failed", error);
        Module["_quarzo_flush_done"]();
    });
});

// Mounts the data directory on IndexedDB, asks the browser to keep it, resumes sound on the
// first gesture (browsers start it only then), and starts the game once the files are back.
EM_JS(void, mountDataAndStart, (), {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    if (navigator.storage && navigator.storage.persist)
        navigator.storage.persist().catch(function() {});
    var resume = function() {
        if (typeof AL === "undefined" || !AL.contexts)
            return;
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx && c.audioCtx.state !== "running")
                c.audioCtx.resume();
        }
    };
    ["touchend", "mousedown", "keydown"].forEach(function(name) {
        document.addEventListener(name, resume, {capture: true, passive: true});
    });
    FS.syncfs(true, function(error) {
        if (error)
            console.warn("quarzo: reading the data directory failed", error);
        var code = Module.ccall("quarzo_start", "number", ["string"], [location.origin + "/quarzo"]);
        if (Module["onGameStarted"])
            Module["onGameStarted"](code);
    });
});
// clang-format on

void flushDataDirectory() {
    if (g_flushing) {
        return;  // the running flush is followed by another at the next frame
    }
    g_flushing = true;
    g_commitSinceFlush = false;
    g_lastFlush = emscripten_get_now();
    startFlush();
}

void frame() {
    if (!g_engine)
        return;
    const double start = emscripten_get_now();
    g_engine->frame();
    const double spent = emscripten_get_now() - start;
    ++g_frames;
    g_frameMs += (spent - g_frameMs) / static_cast<double>(std::min<long long>(g_frames, 120));
    if (g_engine->scenes().activeSceneName() != g_scene) {
        g_scene = g_engine->scenes().activeSceneName();
        g_sceneShownAt = emscripten_get_now();  // after the scene's first frame
    }
    const bool due = emscripten_get_now() - g_lastFlush > kPeriodicFlushSeconds * 1000.0;
    if (g_commitSinceFlush || due)
        flushDataDirectory();
    if (g_engine->quitRequested()) {
        flushDataDirectory();
        emscripten_cancel_main_loop();
        engine::Log::closeFile();
    }
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden)
        flushDataDirectory();
    return EM_FALSE;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void quarzo_flush_done() {
    g_flushing = false;
}

// The game's state for the page, as JSON: the scene, when its first frame was done (page
// milliseconds), the wallet and the best time-limit score, the mean frame cost, and whether
// every committed change is back in IndexedDB.
EMSCRIPTEN_KEEPALIVE const char* quarzo_state() {
    static std::string text;
    std::int64_t coins = -1;
    int bestTime = -1;
    if (g_engine) {
        const quarzo::DataPlayer& player = quarzo::DataPlayer::getInstance();
        coins = player.getNumCoin();
        bestTime = player.getBestTimeMode();
    }
    text = fmt::format(
        R"({{"scene":"{}","sceneShownAt":{:.1f},"coins":{},"bestTime":{},"frameMs":{:.3f},"frames":{},"saved":{}}})",
        g_scene, g_sceneShownAt, coins, bestTime, g_frameMs, g_frames,
        !g_flushing && !g_commitSinceFlush);
    return text.c_str();
}

// Called by the page's script once the data directory is back from IndexedDB.
EMSCRIPTEN_KEEPALIVE int quarzo_start(const char* serverOrigin) {
    quarzo::AppOptions options;
    options.dataDir = kDataDir;
    options.assetsDir = "/assets";
    options.server = serverOrigin ? serverOrigin : "";
    options.fps = 0;  // the browser paces the frames
    if (!engine::DataDirectory::set(options.dataDir))
        return 1;
    engine::Log::openFile(std::string(kScratchDir) + "/quarzo.log");
    engine::Log::setConsole(engine::Log::Console::Faults);
    engine::logf("Quarzo {} starting in the browser, data in {}", QUARZO_VERSION, options.dataDir);
    engine::AnalyticsSink::install(std::make_shared<engine::JsonLinesAnalyticsSink>(
        std::string(kScratchDir) + "/analytics.jsonl"));
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&registerCommitHook));

    g_engine = std::make_unique<engine::Engine>(std::make_unique<engine::RealClock>());
    try {
        quarzo::runStartup(quarzo::startupSteps(), *g_engine, options);
    } catch (const std::exception& e) {
        engine::logf("Quarzo cannot start: {}", e.what());
        g_engine.reset();
        return 1;
    }
    quarzo::ensurePersistentSingletons();
    if (!g_engine->scenes().loadNow(quarzo::kBootScene)) {
        engine::logf("Quarzo cannot start: no scene named \"{}\"", quarzo::kBootScene);
        return 2;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &onVisibility);
    g_lastFlush = emscripten_get_now();
    emscripten_set_main_loop(&frame, 0, 0);
    return 0;
}

}  // extern "C"

int main() {
    mountDataAndStart();
    return 0;
}
