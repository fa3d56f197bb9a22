/*
 * Forwards free functions to the SDL window backend, so callers need not include SDL. Creation
 * goes through open(); the other functions ask current(), which is null before a successful open
 * and after the backend is destroyed, so each has an answer for that case.
 */
#include "engine/render/WindowBackend.h"

#include "engine/core/Log.h"
#include "engine/render/SdlWindowBackend.h"

namespace engine {

std::unique_ptr<Subsystem> createWindowBackend(Engine& engine, const WindowOptions& options) {
    // A null from open() passes through, so the caller must check the result.
    return SdlWindowBackend::open(engine, options);
}

std::string windowGraphicsApi() {
    const SdlWindowBackend* window = SdlWindowBackend::current();
    if (!window)
        return {};
    return window->isEs() ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

int displayRefreshRate() {
    const SdlWindowBackend* window = SdlWindowBackend::current();
    return window ? window->refreshRate() : 0;
}

bool saveScreenshot(const std::string& path) {
    SdlWindowBackend* window = SdlWindowBackend::current();
    if (!window) {
        logf("saveScreenshot {}: no window is open (headless run?)", path);
        return false;
    }
    return window->screenshot(path);
}

}  // namespace engine
