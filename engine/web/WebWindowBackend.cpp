// The browser's window: a WebGL2 context on the page's canvas, sized to the page and its pixel
// ratio, with touch, mouse and key input from the html5 API. Replaces the SDL window of native
// builds (engine/render/SdlWindowBackend.cpp and WindowBackend.cpp) in the web build.
#define GL_GLEXT_PROTOTYPES 1
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowBackend.h"

namespace engine {

namespace {

// A CSS selector: the page must have an element with the id "canvas". Context, sizes and the touch
// and press callbacks all use it.
constexpr const char* kCanvas = "#canvas";

// The GL entry points are linked in by emscripten's WebGL library: look them up by name.
void* lookupGl(const char* name) {
// Expands to one name comparison for each function in QUARZO_GL_FUNCTIONS, so a function added to
// that list can be found without a change here. A name outside it gives null.
#define QUARZO_GL_LOOKUP(type, fn)        \
    if (std::strcmp(name, "gl" #fn) == 0) \
        return reinterpret_cast<void*>(&::gl##fn);
    QUARZO_GL_FUNCTIONS(QUARZO_GL_LOOKUP)
#undef QUARZO_GL_LOOKUP
    return nullptr;
}

class WebWindowBackend;
// The open window, or null. It is set only after open() has succeeded and cleared by the
// destructor; the free functions at the end of the file reach the window through it.
WebWindowBackend* g_current = nullptr;

// The browser calls the static handlers with this object as user data, and they pass input on to
// the engine. Each frame beginFrame() fits the canvas and empties the overlay, and render() draws
// the main camera's scene with that overlay on top.
class WebWindowBackend : public Subsystem {
  public:
    WebWindowBackend(Engine& engine, const WindowOptions& options)
        : engine_(engine), options_(options) {}

    ~WebWindowBackend() override {
        if (g_current == this)
            g_current = nullptr;
        // The listeners hold a raw pointer to this object, so they go first. The renderer is then
        // replaced while the context still exists, because GL objects can be deleted only through
        // a live context.
        removeCallbacks();
        renderer_ = gl::GlRenderer();
        if (context_)
            emscripten_webgl_destroy_context(context_);
    }

    // On false the caller drops the object, and the destructor clears up whatever was made so far;
    // context_ is 0 if no context was created.
    bool open() {
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        attrs.majorVersion = 2;
        attrs.minorVersion = 0;
        attrs.depth = EM_TRUE;
        attrs.stencil = EM_FALSE;
        attrs.alpha = EM_FALSE;
        attrs.antialias = options_.antialias ? EM_TRUE : EM_FALSE;
        attrs.premultipliedAlpha = EM_FALSE;
        attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
        context_ = emscripten_webgl_create_context(kCanvas, &attrs);
        if (context_ <= 0) {
            // Antialiasing is only a wish: a browser that refuses the context with it gets a
            // second try without.
            attrs.antialias = EM_FALSE;
            context_ = emscripten_webgl_create_context(kCanvas, &attrs);
        }
        if (context_ <= 0) {
            log("WebWindowBackend.open: no WebGL2 context");
            // A failed create may return a negative code, which the destructor would take for a
            // context to destroy.
            context_ = 0;
            return false;
        }
        emscripten_webgl_make_context_current(context_);
        const char* missing = nullptr;
        if (!gl::load(&lookupGl, &missing)) {
            logf("WebWindowBackend.open: WebGL lacks {}", missing ? missing : "?");
            return false;
        }
        const auto* rendererName = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
        const std::string renderer = rendererName ? rendererName : "";
        // SwiftShader draws on the CPU, and the renderer is told so at init.
        const bool software = renderer.find("SwiftShader") != std::string::npos;
        std::string error;
        if (!renderer_.init(true, software, error)) {
            logf("WebWindowBackend.open: shader error: {}", error);
            return false;
        }
        // Sizes come before the callbacks, because toPixels() needs css_ and drawable_ at the
        // first event.
        updateSizes();
        addCallbacks();
        logf("WebWindowBackend.open: {} x {} on {}", drawable_.x, drawable_.y, renderer);
        return true;
    }

    // The canvas fills its box on the page (CSS pixels); the drawing buffer is that box times
    // the pixel ratio, held to the reference pixel count so a DPR 3 phone does not pay for 9x.
    void updateSizes() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        // A hidden or collapsed canvas can measure 0; at least 1 keeps the division below finite.
        cssW = std::max(1.0, cssW);
        cssH = std::max(1.0, cssH);
        const double reference =
            static_cast<double>(options_.referenceWidth) * options_.referenceHeight;
        // With a reference of 1280 x 720 and a box of 640 x 360, the cap is sqrt(921600 / 230400)
        // = 2: a pixel ratio of 3 is cut to 2 and gives 1280 x 720, a ratio of 1 stays and gives
        // 640 x 360. For a box larger than the reference the cap falls below 1, and the browser
        // scales the picture up.
        const double ratio =
            std::min(emscripten_get_device_pixel_ratio(), std::sqrt(reference / (cssW * cssH)));
        const glm::ivec2 size(std::max(1, static_cast<int>(std::lround(cssW * ratio))),
                              std::max(1, static_cast<int>(std::lround(cssH * ratio))));
        css_ = {static_cast<float>(cssW), static_cast<float>(cssH)};
        // Setting a canvas size clears its drawing buffer even if the size is the same, so it is
        // done only on a change.
        if (size != drawable_) {
            emscripten_set_canvas_element_size(kCanvas, size.x, size.y);
            drawable_ = size;
        }
        engine_.setScreenSize(drawable_);
    }

    // Measuring every frame picks up a resized page or a new pixel ratio without a resize
    // listener. The overlay starts empty, so what is to show must be added again each frame before
    // render().
    void beginFrame() override {
        updateSizes();
        Renderer::overlay().clear();
    }

    // Without a main camera the list is emptied, so the last scene does not linger, and the
    // overlay is still drawn. Returns whether there was a camera.
    bool drawScene() {
        const Camera* camera = Camera::main();
        if (!camera) {
            list_ = RenderList();
        } else {
            list_.build(*camera);
        }
        renderer_.draw(list_, Renderer::overlay(), drawable_);
        return camera != nullptr;
    }

    void render() override {
        // Covers building the list and issuing the GL calls; the GPU may still be working when the
        // clock stops.
        const auto start = std::chrono::steady_clock::now();
        drawScene();
        const auto end = std::chrono::steady_clock::now();
        Renderer::FrameStats stats;
        stats.frame = engine_.time().frameCount;
        stats.drawCalls = renderer_.lastDrawCalls();
        stats.triangles = list_.triangleCount();
        stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(end - start).count();
        Renderer::setLastFrame(stats);
        // The browser presents the drawing buffer when the animation frame returns.
    }

    bool screenshot(const std::string& path) {
        // Draws the scene again, because the browser need not keep the drawing buffer once it has
        // been presented. The frame statistics stay as render() left them.
        drawScene();
        gl::Finish();
        return ImageFile::savePng(path, renderer_.readPixels(drawable_));
    }

  private:
    // Turns CSS pixels counted from the top into buffer pixels counted from the bottom, aiming at
    // the middle of the CSS pixel. With a 640 x 360 box and a 1280 x 720 buffer the scale is 2, so
    // (10, 20) becomes (21, 720 - 41) = (21, 679).
    glm::vec2 toPixels(long x, long y) const {
        const glm::vec2 scale = glm::vec2(drawable_) / glm::max(css_, glm::vec2(1.0f));
        return {(static_cast<float>(x) + 0.5f) * scale.x,
                static_cast<float>(drawable_.y) - (static_cast<float>(y) + 0.5f) * scale.y};
    }

    // Touch: the first finger down is the pointer until it lifts; other fingers are ignored.
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto& w = *static_cast<WebWindowBackend*>(self);
        Input& input = w.engine_.input();
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The event also lists fingers that did not change, and those must not be reported
            // again.
            if (!t.isChanged)
                continue;
            const glm::vec2 p = w.toPixels(t.targetX, t.targetY);
            // With finger A held, a touch by B finds primaryTouch_ taken and is skipped below.
            // When A lifts, B does not take over; the next finger to touch down does.
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART && w.primaryTouch_ < 0) {
                w.primaryTouch_ = static_cast<long>(t.identifier);
                input.pointerDown(p, 0);
            } else if (t.identifier != w.primaryTouch_) {
                continue;
            } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                input.pointerMove(p, 0);
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                input.pointerUp(p, 0);
                w.primaryTouch_ = -1;
            }
        }
        return EM_TRUE;  // no emulated mouse events, no page scroll or zoom
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto& w = *static_cast<WebWindowBackend*>(self);
        // Mouse input is left alone while a finger is the pointer. Move events report button 0 as
        // well, so they pass this test and are sorted out by mouseHeld_.
        if (w.primaryTouch_ >= 0 || e->button != 0)
            return EM_FALSE;
        Input& input = w.engine_.input();
        const glm::vec2 p = w.toPixels(e->targetX, e->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            w.mouseHeld_ = true;
            input.pointerDown(p, 0);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && w.mouseHeld_) {
            input.pointerMove(p, 0);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && w.mouseHeld_) {
            // Only a release whose press began on the canvas gets here, so each pointerUp has its
            // pointerDown.
            w.mouseHeld_ = false;
            input.pointerUp(p, 0);
        }
        return EM_TRUE;
    }

    // Returning true keeps the browser from acting on the key as well, such as Tab moving the
    // focus; any key not used here stays with the browser.
    static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* self) {
        auto& w = *static_cast<WebWindowBackend*>(self);
        Input& input = w.engine_.input();
        static const struct {
            const char* name;
            Key key;
        } keys[] = {
            {"Escape", Key::Back},   {"Enter", Key::Enter},    {"Backspace", Key::Backspace},
            {"Delete", Key::Delete}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
            {"Home", Key::Home},     {"End", Key::End},        {"Tab", Key::Tab}};
        for (const auto& k : keys)
            if (std::strcmp(e->key, k.name) == 0) {
                input.keyDown(k.key);
                return EM_TRUE;
            }
        // A printable key is one character; names of other keys are longer words.
        const std::string key = e->key;
        // The key is UTF-8, so a first byte of 0x80 or more marks a character of several bytes:
        // "a" and "é" pass, "F1" and "Shift" do not.
        const bool oneCharacter =
            !key.empty() && (static_cast<unsigned char>(key[0]) >= 0x80 || key.size() == 1);
        // Combinations with Ctrl, Meta or Alt are shortcuts, not text, and are left to the
        // browser.
        if (oneCharacter && !e->ctrlKey && !e->metaKey && !e->altKey && input.textInputWanted()) {
            input.text(key);
            return EM_TRUE;
        }
        return EM_FALSE;
    }

    void addCallbacks() {
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &onTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &onTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &onTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &onTouch);
        // The press must hit the canvas, but move and release are heard on the whole document, so
        // a drag that leaves the canvas goes on and still ends.
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &onMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                          &onMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &onMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &onKey);
    }

    // Removes every listener set through the html5 API in the whole program, not just those of
    // this window.
    void removeCallbacks() { emscripten_html5_remove_all_event_listeners(); }

    Engine& engine_;
    WindowOptions options_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    gl::GlRenderer renderer_;
    RenderList list_;
    // Starts at zero, a size updateSizes() never computes, so its first call sets the canvas size.
    glm::ivec2 drawable_{0};
    glm::vec2 css_{1.0f};
    // Identifier of the finger acting as the pointer, or -1 when there is none.
    long primaryTouch_ = -1;
    bool mouseHeld_ = false;
};

}  // namespace

// Returns null when a window is already open or open() fails; g_current then keeps its value.
std::unique_ptr<Subsystem> createWindowBackend(Engine& engine, const WindowOptions& options) {
    if (g_current) {
        log("WebWindowBackend.open: a window is already open");
        return nullptr;
    }
    auto backend = std::make_unique<WebWindowBackend>(engine, options);
    if (!backend->open())
        return nullptr;
    g_current = backend.get();
    return backend;
}

std::string windowGraphicsApi() {
    return g_current ? "WebGL 2" : "";
}

int displayRefreshRate() {
    return 0;  // the browser paces frames with requestAnimationFrame
}

bool saveScreenshot(const std::string& path) {
    if (!g_current) {
        logf("saveScreenshot {}: no window is open", path);
        return false;
    }
    return g_current->screenshot(path);
}

}  // namespace engine
