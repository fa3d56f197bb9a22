/*
 * Chooses the engine's window backend and registers it as a subsystem: the null one for a headless
 * run or when no window can be created, otherwise a real one set up from the options.
 */
#include "app/WindowSetup.h"

#include "engine/core/Engine.h"
#include "engine/render/WindowBackend.h"

namespace quarzo {

void installWindow(engine::Engine& engine, const AppOptions& options) {
    if (options.headless) {
        if (!options.screenshot.empty())
            engine::log(
                "Quarzo: a headless run draws nothing; --screenshot needs a display "
                "(run under xvfb-run)");
        engine.addSubsystem(engine::createNullBackend(engine));
        return;
    }
    engine::WindowOptions window;
    window.renderScale = options.renderScale;
    if (!options.screenshot.empty()) {
        window.screenshotPath = options.screenshot;
        // With 120 frames requested, the screenshot is taken at frame 120; a zero or negative
        // count makes it frame 1.
        window.screenshotFrame = options.frames > 0 ? options.frames : 1;
        window.vsync = false;  // frames follow the virtual clock: no need to wait for the display
        window.antialiasOnSoftware = true;  // a still image: smooth edges are worth the time
    }
    auto backend = engine::createWindowBackend(engine, window);
    if (!backend) {
        engine::log(
            "Quarzo: no window could be opened; stopping (use --headless to run "
            "without a display)");
        // The engine still gets a backend here, and the quit request below ends the run with code
        // 1.
        engine.addSubsystem(engine::createNullBackend(engine));
        engine.requestQuit(1);
        return;
    }
    engine.addSubsystem(std::move(backend));
}

}  // namespace quarzo
