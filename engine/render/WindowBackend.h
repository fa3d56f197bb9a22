#pragma once
#include <memory>
#include <string>

#include "engine/core/Subsystem.h"

namespace engine {

class Engine;

struct WindowOptions {
    std::string title = "Quarzo";
    // The portrait reference size; the window opens at this size scaled down to fit the display.
    int referenceWidth = 720;
    int referenceHeight = 1280;
    bool resizable = true;
    bool vsync = true;
    // Shrink the window to fit the display; screenshots always use the reference size.
    bool fitToDisplay = true;
    // Multisampled edges (4x); dropped when the driver cannot do them, and on software
    // renderers (Mesa's llvmpipe) unless antialiasOnSoftware, since there every sample costs CPU.
    bool antialias = true;
    bool antialiasOnSoftware = false;
    // Try an OpenGL ES 3.0 context before desktop GL (what phones and browsers run).
    bool preferEs = false;
    // Writes the frame numbered `screenshotFrame` (engine frame count, from 1) as PNG to
    // `screenshotPath`, then asks the engine to quit; empty: no screenshot.
    std::string screenshotPath;
    long long screenshotFrame = 1;
    // The 3D scene's size as a fraction of the window, the UI staying at full size: 0 lets the
    // window choose each frame (DynamicResolution: lower while frames run over budget, back up
    // when there is room); a value from 0.5 to 1 fixes it. A screenshot without one is drawn
    // at full size.
    float renderScale = 0.0f;
};

// Opens the SDL2 window with an OpenGL 3.3 core (or OpenGL ES 3.0) context, feeds mouse, touch,
// keyboard and text input to the engine's Input, sets the engine's screen size, and draws the
// scene and the UI overlay every frame. Returns null, with a logged reason, when no display or
// GL context is available. Install it with engine.addSubsystem-like ownership: the caller keeps
// the returned subsystem alive as long as the engine (see installWindowBackend).
std::unique_ptr<Subsystem> createWindowBackend(Engine& engine, const WindowOptions& options);

// The renderer of headless runs: keeps the UI overlay from growing and draws nothing.
std::unique_ptr<Subsystem> createNullBackend(Engine& engine);

// The context kind of the open window: "OpenGL ES 3.0", "OpenGL 3.3 core", or empty without one.
std::string windowGraphicsApi();

// The refresh rate of the display the open window is on, in Hz; 0 without a window or when the
// display does not say (some virtual displays).
int displayRefreshRate();

// Renders the current scene again into the window's back buffer and writes it as PNG, without
// presenting. False, with a logged reason, when no window backend is live or writing fails.
bool saveScreenshot(const std::string& path);

}  // namespace engine
