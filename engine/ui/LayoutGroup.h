#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Alignment.h"

namespace engine::ui {

class RectTransform;

// Places the active children of its object at every UI pass (before they are laid out
// themselves), and optionally grows its own rectangle to fit them, so a scroll view's content
// follows what is put in it and a hidden child leaves no gap. Children that ignore layout
// (RectTransform::setIgnoresLayout) keep their own placement.
class LayoutGroup : public Component {
  public:
    glm::vec4 padding{0.0f};  // left, bottom, right, top
    Alignment childAlignment = Alignment::UpperLeft;
    bool fitWidth = false;   // own width follows the content
    bool fitHeight = false;  // own height follows the content

    void awake() override;
    void onDestroy() override;
    // UI pass: sets the own size when fitting, then places the children.
    void fitContent();
    virtual void arrangeChildren() = 0;

  protected:
    // The size the children need, padding included.
    virtual glm::vec2 contentSize() = 0;
    std::vector<RectTransform*> layoutChildren() const;
    RectTransform& self() const;
    // Puts a child's rectangle with its top-left corner at `topLeft` (from the parent's top-left
    // corner, y down) and the given size.
    static void placeChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
};

// Cells of one size in rows (or columns), as the ball store's pages and the avatar grid use.
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Axis { Horizontal, Vertical };  // which way cells fill first

    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;
    Axis startAxis = Axis::Horizontal;

    void arrangeChildren() override;

  protected:
    glm::vec2 contentSize() override;

  private:
    glm::ivec2 gridShape(int count);
};

// Children in one row or one column with spacing; optionally stretched across.
class LinearLayoutGroup : public LayoutGroup {
  public:
    bool vertical = true;
    float spacing = 0;
    bool stretchAcross = false;  // children take the full cross size

    void arrangeChildren() override;

  protected:
    glm::vec2 contentSize() override;
};

}  // namespace engine::ui
