#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/Startup.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/ui/UISystem.h"
#include "scenes/PersistentSingletons.h"

namespace quarzo::bench {

// The game as a headless run starts it, for benchmarks of whole frames: the app's start-up steps,
// the persistent singletons and a scene, on a scratch data directory whose settings point the
// game server at a loopback port nobody serves (no request leaves the machine). Frames are 1/60 s
// on the manual clock; `drawUi` fills the UI draw list as a windowed run does.
class HeadlessApp {
  public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr double kBudgetMs = 1000.0 / 60.0;

    HeadlessApp(const std::string& name, const std::string& scene, bool drawUi) {
        namespace fs = std::filesystem;
        engine::Log::setStderr(false);
        dir_ =
            fs::temp_directory_path() / ("quarzo-bench-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "settings.json") << R"({"homeUrl":"http://127.0.0.1:9/quarzo"})";
        engine::DataDirectory::set(dir_.string());
        AppOptions options;
        options.headless = true;
        options.dataDir = dir_.string();
        engine = std::make_unique<engine::Engine>();
        runStartup(startupSteps(), *engine, options);
        engine::ui::UISystem::of(*engine).setDrawing(drawUi);
        ensurePersistentSingletons();
        engine->scenes().loadNow(scene);
    }
    ~HeadlessApp() {
        engine.reset();
        std::filesystem::remove_all(dir_);
    }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    void frame() {
        engine->manualClock()->advance(kFrame);
        engine->frame();
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            frame();
    }

    std::unique_ptr<engine::Engine> engine;

  private:
    std::filesystem::path dir_;
};

}  // namespace quarzo::bench
