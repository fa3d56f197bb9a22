#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/render/DrawList2D.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class EventSystem;
class Graphic;
class TweenRunner;

// The UI of one engine: lays out every canvas, delivers pointer and keyboard events to widgets
// at the start of each frame, runs the tweens after the frame's updates, and fills the 2D draw
// list that the renderer draws over the 3D scene. Headless runs lay out and deliver events the
// same way and only skip filling the draw list (unless a test asks for it).
class UISystem : public Subsystem {
  public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;

    // The engine's UI system, installed on first use.
    static UISystem& of(Engine& engine);
    static UISystem& current();

    void beginFrame() override;
    void afterUpdate() override;
    void render() override;

    // Lays out every canvas now and records hit targets (tests, and before reading positions).
    void refresh();
    // Lays out and fills the system's own draw list now (tests, snapshots).
    const DrawList2D& buildDrawList();

    // Whether each frame fills the renderer's overlay (Renderer::overlay); windowed runs turn it
    // on. Without it the UI is laid out and takes events but makes no triangles.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }
    const DrawList2D& drawList() const { return drawList_; }

    EventSystem& events() { return *events_; }
    TweenRunner& tweens() { return *tweens_; }

    // A graphic that can catch the pointer, in draw order, with the clip it was drawn under.
    struct HitTarget {
        Weak<Graphic> graphic;
        glm::vec4 clip{0.0f};
    };
    const std::vector<HitTarget>& hitTargets() const { return hitTargets_; }
    // The top-most graphic at a window-pixel point, or null.
    Graphic* raycast(glm::vec2 point) const;
    // Root canvases, lowest sorting order first.
    std::vector<Canvas*> canvases() const;
    // Bookkeeping of the Canvas component: every canvas that woke, until it is destroyed.
    void canvasAwake(Canvas& canvas);
    void canvasDestroyed(Canvas& canvas);

  private:
    struct PassState;
    void pass(DrawList2D* list);
    // `drawParent` includes the visual scales above (a pressed button's shrink); `layoutParent`
    // does not, so a press and its release hit the same rectangle.
    void visit(GameObject& object, const glm::mat4& drawParent, const glm::mat4& layoutParent,
               PassState& state);

    Engine& engine_;
    bool drawing_ = false;
    DrawList2D drawList_;
    std::vector<HitTarget> hitTargets_;
    std::vector<Canvas*> allCanvases_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<TweenRunner> tweens_;
};

// Installs the UI system on an engine (the app does it at start-up; the first canvas or tween
// does it otherwise).
UISystem& install(Engine& engine);

}  // namespace engine::ui
