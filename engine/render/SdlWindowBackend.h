#pragma once
// The windowed backend: an SDL2 window with a GL context, drawing the scene every frame.
// Internal to engine/render; others use createWindowBackend (WindowBackend.h).
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Subsystem.h"
#include "engine/render/DynamicResolution.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlEventTranslator.h"
#include "engine/render/WindowBackend.h"

namespace engine {

class Engine;

class SdlWindowBackend : public Subsystem {
  public:
    // Null, with a logged reason, when SDL has no display or no GL context can be made.
    static std::unique_ptr<SdlWindowBackend> open(Engine& engine, const WindowOptions& options);
    ~SdlWindowBackend() override;

    // The live backend, for saveScreenshot; null when none.
    static SdlWindowBackend* current();

    void beginFrame() override;
    void render() override;
    void endFrame() override;

    // Draws the current scene into the back buffer and writes it, without presenting.
    bool screenshot(const std::string& path);
    glm::ivec2 drawableSize() const { return drawable_; }
    bool isEs() const { return es_; }
    // The refresh rate of the window's display in Hz; 0 when SDL does not know it.
    int refreshRate() const;

  private:
    struct VideoGuard {
        ~VideoGuard() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    };
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct ContextDeleter {
        void operator()(void* c) const { SDL_GL_DeleteContext(c); }
    };

    struct ContextAttempt {
        bool es;
        int samples;
    };

    SdlWindowBackend(Engine& engine, const WindowOptions& options);
    // Opens the window and a context of that kind with the GL entry points loaded; false (and
    // nothing open) when it cannot, or when it would multisample on a software renderer.
    bool tryContext(const ContextAttempt& attempt, glm::ivec2 size);
    void updateSizes();
    // Builds the render list and draws it; returns false when there is no camera.
    bool drawScene();

    Engine& engine_;
    WindowOptions options_;
    std::unique_ptr<VideoGuard> video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<void, ContextDeleter> context_;
    gl::GlRenderer renderer_;
    RenderList list_;
    SdlEventTranslator events_;
    glm::ivec2 drawable_{720, 1280};
    bool es_ = false;
    int samples_ = 0;
    bool warnedNoCamera_ = false;
    bool swapWaits_ = false;  // the swap waits for the display (vsync on a GPU)
    DynamicResolution resolution_;
    std::chrono::steady_clock::time_point frameStart_{};
};

}  // namespace engine
