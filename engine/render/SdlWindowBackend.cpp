#include "engine/render/SdlWindowBackend.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

SdlWindowBackend* g_current = nullptr;

void* lookupGl(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// Mesa's llvmpipe and softpipe, SwiftShader: the CPU does the pixels.
bool isSoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (renderer.find(software) != std::string::npos)
            return true;
    return false;
}

// The reference size scaled down (never up) to fit the display, keeping the portrait shape.
glm::ivec2 fittedSize(const WindowOptions& options) {
    glm::ivec2 size(options.referenceWidth, options.referenceHeight);
    SDL_Rect usable{};
    if (options.fitToDisplay && options.screenshotPath.empty() &&
        SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The usable height still holds the window's title bar: leave it some room.
        constexpr float kDecoration = 0.94f;
        const float scale = std::min({1.0f, static_cast<float>(usable.w) / size.x,
                                      kDecoration * static_cast<float>(usable.h) / size.y});
        size = glm::max(glm::ivec2(glm::vec2(size) * scale), glm::ivec2(1));
    }
    return size;
}

}  // namespace

SdlWindowBackend::SdlWindowBackend(Engine& engine, const WindowOptions& options)
    : engine_(engine), options_(options), events_(engine.input()) {}

SdlWindowBackend::~SdlWindowBackend() {
    if (g_current == this)
        g_current = nullptr;
    // GL objects go while their context is still current.
    if (context_ && window_)
        SDL_GL_MakeCurrent(window_.get(), context_.get());
    renderer_ = gl::GlRenderer();
    context_.reset();
    window_.reset();
}

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::open(Engine& engine,
                                                         const WindowOptions& options) {
    if (g_current) {
        log("SdlWindowBackend.open: a window is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logf("SdlWindowBackend.open: no display ({})", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend(engine, options));
    backend->video_ = std::make_unique<VideoGuard>();

    const glm::ivec2 size = fittedSize(options);
    // Desktop GL 3.3 core first (unless ES is preferred), then GLES 3.0: the same shaders with
    // another #version line; each with multisampling first when asked for.
    const int samples = options.antialias ? 4 : 0;
    const bool es = options.preferEs;
    // A software renderer would drop multisampling anyway: a first plain context tells which
    // kind this is, and is kept when it is software (a window and a context cost some 100 ms
    // there); a GPU gets its multisampled one next.
    if (samples > 0 && !options.antialiasOnSoftware && backend->tryContext({es, 0}, size) &&
        !isSoftwareRenderer()) {
        backend->context_.reset();
        backend->window_.reset();
    }
    const ContextAttempt attempts[] = {{es, samples}, {es, 0}, {!es, samples}, {!es, 0}};
    for (const ContextAttempt& a : attempts) {
        if (backend->context_ || backend->tryContext(a, size))
            break;
    }
    if (!backend->context_) {
        logf("SdlWindowBackend.open: no OpenGL 3.3 or ES 3.0 context ({})", SDL_GetError());
        return nullptr;
    }
    std::string error;
    if (!backend->renderer_.init(backend->es_, isSoftwareRenderer(), error)) {
        logf("SdlWindowBackend.open: shader error: {}", error);
        return nullptr;
    }
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        logf("SdlWindowBackend.open: no vsync ({})", SDL_GetError());
    // A GPU's swap with vsync waits for the display: that wait is no work of the frame's. A
    // software renderer draws its pixels in the swap, so there it counts.
    backend->swapWaits_ = options.vsync && SDL_GL_GetSwapInterval() != 0 && !isSoftwareRenderer();
    if (!options.vsync)
        SDL_GL_SetSwapInterval(0);
    // Text events (and a phone's on-screen keyboard) only while a field is being edited.
    SDL_StopTextInput();
    backend->updateSizes();
    logf("SdlWindowBackend.open: {} x {} on {} ({}){}", backend->drawable_.x, backend->drawable_.y,
         reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)),
         reinterpret_cast<const char*>(gl::GetString(GL_VERSION)),
         backend->samples_ > 0 ? fmt::format(", {}x multisampling", backend->samples_) : "");
    // The budget of a frame at the display's rate; a screenshot, on the virtual clock, is drawn
    // at full size unless a scale is asked for.
    DynamicResolution::Settings resolution;
    if (const int hz = backend->refreshRate(); hz > 0)
        resolution.budgetMs = 1000.0 / hz;
    backend->resolution_ = DynamicResolution(resolution);
    if (options.renderScale > 0.0f)
        backend->resolution_.force(options.renderScale);
    else if (!options.screenshotPath.empty())
        backend->resolution_.force(resolution.maxScale);
    g_current = backend.get();
    return backend;
}

int SdlWindowBackend::refreshRate() const {
    SDL_DisplayMode mode;
    if (!window_ || SDL_GetWindowDisplayMode(window_.get(), &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

bool SdlWindowBackend::tryContext(const ContextAttempt& attempt, glm::ivec2 size) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attempt.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attempt.samples);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        attempt.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options_.resizable ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0u);
    window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, size.x, size.y, flags));
    if (!window_)
        return false;
    context_.reset(SDL_GL_CreateContext(window_.get()));
    const char* missing = nullptr;
    bool usable = context_ && gl::load(&lookupGl, &missing);
    if (context_ && !usable)
        logf("SdlWindowBackend.open: the GL driver lacks {}", missing ? missing : "?");
    // A CPU rasteriser pays for every sample: an interactive window runs faster without.
    if (usable && attempt.samples > 0 && !options_.antialiasOnSoftware && isSoftwareRenderer()) {
        log("SdlWindowBackend.open: the renderer draws in software; no multisampling");
        usable = false;
    }
    if (!usable) {
        context_.reset();
        window_.reset();
        return false;
    }
    es_ = attempt.es;
    samples_ = attempt.samples;
    return true;
}

SdlWindowBackend* SdlWindowBackend::current() {
    return g_current;
}

void SdlWindowBackend::updateSizes() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    SDL_GL_GetDrawableSize(window_.get(), &dw, &dh);
    drawable_ = glm::max(glm::ivec2(dw, dh), glm::ivec2(1));
    events_.setSizes({w, h}, drawable_);
    engine_.setScreenSize(drawable_);
}

void SdlWindowBackend::beginFrame() {
    frameStart_ = std::chrono::steady_clock::now();
    Renderer::overlay().clear();
}

bool SdlWindowBackend::drawScene() {
    const Camera* camera = Camera::main();
    if (!camera) {
        if (!warnedNoCamera_)
            log("SdlWindowBackend.render: no camera in the scene; drawing the overlay only");
        warnedNoCamera_ = true;
        list_ = RenderList();
    } else {
        warnedNoCamera_ = false;
        list_.build(*camera);
    }
    renderer_.draw(list_, Renderer::overlay(), drawable_, resolution_.scale());
    return camera != nullptr;
}

void SdlWindowBackend::render() {
    const auto start = std::chrono::steady_clock::now();
    drawScene();
    const auto end = std::chrono::steady_clock::now();
    Renderer::FrameStats stats;
    stats.frame = engine_.time().frameCount;
    stats.drawCalls = renderer_.lastDrawCalls();
    stats.triangles = list_.triangleCount();
    stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    stats.sceneScale = static_cast<float>(renderer_.lastSceneSize().x) /
                       static_cast<float>(std::max(1, drawable_.x));

    if (!options_.screenshotPath.empty() && stats.frame >= options_.screenshotFrame) {
        const Image image = renderer_.readPixels(drawable_);
        if (ImageFile::savePng(options_.screenshotPath, image))
            logf("SdlWindowBackend: frame {} written to {}", stats.frame, options_.screenshotPath);
        options_.screenshotPath.clear();
        engine_.requestQuit();
    }
    const auto presentStart = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(window_.get());
    // A software renderer does its pixels in the swap: the frame's work ends here.
    const auto presented = std::chrono::steady_clock::now();
    stats.presentMilliseconds =
        std::chrono::duration<double, std::milli>(presented - presentStart).count();
    stats.workMilliseconds = std::chrono::duration<double, std::milli>(
                                 (swapWaits_ ? presentStart : presented) - frameStart_)
                                 .count();
    Renderer::setLastFrame(stats);
    resolution_.addFrame(stats.workMilliseconds);
}

void SdlWindowBackend::endFrame() {
    const bool wantText = engine_.input().textInputWanted();
    if (wantText != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (events_.handle(event)) {
            case SdlEventTranslator::Outcome::Quit:
                engine_.requestQuit();
                break;
            case SdlEventTranslator::Outcome::Resized:
                updateSizes();
                break;
            default:
                break;
        }
    }
}

bool SdlWindowBackend::screenshot(const std::string& path) {
    drawScene();
    gl::Finish();
    return ImageFile::savePng(path, renderer_.readPixels(drawable_));
}

}  // namespace engine
