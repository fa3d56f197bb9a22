#pragma once
#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class RectMask;

// An axis-aligned rectangle: `min` corner and `size`.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// The placement of a UI object inside its parent's rectangle. Anchors are fractions of the
// parent's rectangle; with both anchors equal the size is `sizeDelta`, otherwise the stretched
// span plus `sizeDelta`. `anchoredPosition` places the pivot relative to the anchors; it is kept
// in the object's Transform local position, so tweens and code that move the local position
// move the widget, and a parent that changes size keeps the anchored relation.
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(glm::vec2 a);
    void setAnchorMax(glm::vec2 a);
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setPivot(glm::vec2 p);
    void setSizeDelta(glm::vec2 s) {
        sizeDelta_ = s;
        invalidate();
    }

    glm::vec2 anchoredPosition();
    void setAnchoredPosition(glm::vec2 p);

    // Shorthands: both anchors and the pivot at `anchor`, the given size and position.
    void place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0, 0});
    // Stretches over the parent with insets (left, bottom, right, top) in parent units.
    void stretch(glm::vec4 insets = {0, 0, 0, 0});
    // Sets the size along both axes, whatever the anchors (sizeDelta absorbs the difference).
    void setSize(glm::vec2 size);

    // Own rectangle in local units, relative to the pivot.
    Rect rect() const;
    glm::vec2 size() const { return rect().size; }
    // The parent's rectangle (zero when the parent is no UI object).
    Rect parentRect() const;

    // Window-pixel corners from the last UI pass (bottom-left, bottom-right, top-right,
    // top-left), as laid out (without visual scales: hit tests use them).
    const std::array<glm::vec2, 4>& worldCorners() const { return worldCorners_; }
    const glm::mat4& worldMatrix() const { return worldMatrix_; }
    // Whether a window-pixel point lies inside the rectangle as last drawn.
    bool containsScreenPoint(glm::vec2 point) const;

    // A scale applied to drawing only (a pressed button's shrink), about the pivot; hit tests
    // and the Transform's scale (left to game code) ignore it.
    float visualScale() const { return visualScale_; }
    void setVisualScale(float s) { visualScale_ = s; }

    // Keeps the rectangle as large as the window, measured in its parent's units, at every UI
    // pass (dialogs and full-screen panels, wherever their parent sits).
    bool fitsScreen() const { return fitsScreen_; }
    void setFitsScreen(bool fit) { fitsScreen_ = fit; }

    // Whether a layout group on the parent leaves this rectangle where it is and out of its
    // count (a panel's shadow and frame, which stretch over the panel behind its content).
    bool ignoresLayout() const { return ignoresLayout_; }
    void setIgnoresLayout(bool ignore) { ignoresLayout_ = ignore; }

    // The root canvas above this object, if any.
    Canvas* canvas() const;

    // UI pass: writes the anchored position into the Transform and records the world matrix.
    void applyLayout();
    void setWorldMatrix(const glm::mat4& m);
    // Marks the start and end of a UI pass: during one, rectangles already laid out are reused
    // instead of being worked out again from the whole parent chain.
    static void beginPass();
    static void endPass();

    // The UI components of this object, which register themselves when they awake and leave
    // when destroyed, so the pass need not search the object's components every frame.
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    LayoutGroup* layoutGroup() const { return layoutGroup_; }
    CanvasGroup* canvasGroup() const { return canvasGroup_; }
    RectMask* rectMask() const { return rectMask_; }
    void attachPart(Graphic& graphic);
    void detachPart(Graphic& graphic);
    void attachPart(LayoutGroup& group) { layoutGroup_ = &group; }
    void detachPart(LayoutGroup& group);
    void attachPart(CanvasGroup& group) { canvasGroup_ = &group; }
    void detachPart(CanvasGroup& group);
    void attachPart(RectMask& mask) { rectMask_ = &mask; }
    void detachPart(RectMask& mask);

  private:
    glm::vec2 anchorReference() const;
    void syncFromTransform();
    RectTransform* parentRectTransform() const;
    void invalidate() { cachedPass_ = 0; }

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 writtenLocal_{0.0f};  // the local position this component last wrote
    float visualScale_ = 1.0f;
    bool fitsScreen_ = false;
    bool ignoresLayout_ = false;
    glm::mat4 worldMatrix_{1.0f};
    std::array<glm::vec2, 4> worldCorners_{};
    std::vector<Graphic*> graphics_;
    LayoutGroup* layoutGroup_ = nullptr;
    CanvasGroup* canvasGroup_ = nullptr;
    RectMask* rectMask_ = nullptr;
    mutable GameObject* parentObject_ = nullptr;  // whose RectTransform parentRect_ is
    mutable Weak<RectTransform> parentRect_;
    mutable Rect cachedRect_;
    mutable unsigned cachedPass_ = 0;  // the pass cachedRect_ belongs to; 0: none
};

// Creates an object with a RectTransform under `parent`.
GameObject& createUIObject(std::string name, GameObject* parent = nullptr);
// The RectTransform of an object, added when missing.
RectTransform& rectOf(GameObject& object);

// Sizes `rect` to the whole screen, centred on its anchor, and keeps it so (setFitsScreen).
void sizeToScreen(RectTransform& rect);

}  // namespace engine::ui
