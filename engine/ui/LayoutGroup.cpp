/*
 * Arranges child rectangles in a grid, a row or a column, and can size the group's own rectangle
 * to its content. fitContent() has to come before arrangeChildren(), which aligns the children
 * inside the group's current size. Both work from the same filtered child list, so a skipped child
 * takes no room in either step. Offsets run from the group's top-left corner with y down until
 * placeChild() converts them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutGroup::awake() {
    rectOf(gameObject()).attachPart(*this);
}

void LayoutGroup::onDestroy() {
    // Looked up without rectOf(), which would add a new RectTransform to an object being destroyed
    // if it had none left.
    if (auto* rect = gameObject().getComponent<RectTransform>())
        rect->detachPart(*this);
}

RectTransform& LayoutGroup::self() const {
    return rectOf(gameObject());
}

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* child : gameObject().children())
        if (child->activeSelf() && !child->isDestroyed())
            if (auto* r = child->getComponent<RectTransform>(); r && !r->ignoresLayout())
                out.push_back(r);
    return out;
}

void LayoutGroup::fitContent() {
    if (!fitWidth && !fitHeight)
        return;
    RectTransform& me = self();
    // Starting from the current size leaves an axis that is not fitted unchanged.
    glm::vec2 size = me.size();
    const glm::vec2 need = contentSize();
    if (fitWidth)
        size.x = need.x;
    if (fitHeight)
        size.y = need.y;
    me.setSize(size);
}

void LayoutGroup::placeChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    // Both anchors sit on the parent's top-left corner, so the size delta is the child's full
    // size.
    child.setAnchors({0, 1}, {0, 1});
    child.setSizeDelta(size);
    const glm::vec2 pivot = child.pivot();
    // Set last, because it lays the child out with the anchors and size written above. Top-left
    // (10, 20), size (100, 40) and a centred pivot give (60, -40).
    child.setAnchoredPosition(
        {topLeft.x + pivot.x * size.x, -(topLeft.y + (1.0f - pivot.y) * size.y)});
}

glm::ivec2 GridLayoutGroup::gridShape(int count) {
    if (count <= 0)
        return {0, 0};
    const glm::vec2 inner = self().size() - glm::vec2(padding.x + padding.z, padding.y + padding.w);
    int columns = 1, rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = std::max(1, constraintCount);
            // Rounds up so a part-filled row counts: 7 children in 3 columns need (7 + 2) / 3 = 3
            // rows.
            rows = (count + columns - 1) / columns;
            break;
        case Constraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            columns = (count + rows - 1) / rows;
            break;
        case Constraint::Flexible:
            // The last column has no gap after it, hence the extra spacing: 320 inside with cells
            // of 100 and gaps of 10 gives 330 / 110 = 3. At least one column is kept, however
            // narrow the group.
            columns = std::max(
                1, static_cast<int>(std::floor((inner.x + spacing.x) / (cellSize.x + spacing.x))));
            rows = (count + columns - 1) / columns;
            break;
    }
    // Capping the columns lets a short single row align by the width it really uses: 2 children in
    // 5 columns give a shape of 2 by 1.
    return {std::min(columns, count), rows};
}

glm::vec2 GridLayoutGroup::contentSize() {
    const glm::ivec2 shape = gridShape(static_cast<int>(layoutChildren().size()));
    // The clamp to 0 stops an empty grid from counting a negative gap; it then needs just its
    // padding.
    const glm::vec2 cells = glm::vec2(shape) * cellSize +
                            glm::max(glm::vec2(shape) - glm::vec2(1.0f), glm::vec2(0.0f)) * spacing;
    return cells + glm::vec2(padding.x + padding.z, padding.y + padding.w);
}

void GridLayoutGroup::arrangeChildren() {
    const std::vector<RectTransform*> children = layoutChildren();
    const glm::ivec2 shape = gridShape(static_cast<int>(children.size()));
    // An empty shape would also divide by zero in the loop below.
    if (shape.x == 0)
        return;
    const glm::vec2 size = self().size();
    const glm::vec2 used = glm::vec2(shape) * cellSize + glm::vec2(shape - 1) * spacing;
    const glm::vec2 inner = size - glm::vec2(padding.x + padding.z, padding.y + padding.w);
    const glm::vec2 f = alignmentFraction(childAlignment);
    // From the top-left corner, y down.
    const glm::vec2 origin{padding.x + (inner.x - used.x) * f.x,
                           padding.w + (inner.y - used.y) * (1.0f - f.y)};
    for (size_t i = 0; i < children.size(); ++i) {
        const int n = static_cast<int>(i);
        // With 3 columns and 2 rows, child 4 lands in column 1, row 1 when filling rows first, and
        // in column 2, row 0 when filling columns first.
        const int column = startAxis == Axis::Horizontal ? n % shape.x : n / shape.y;
        const int row = startAxis == Axis::Horizontal ? n / shape.x : n % shape.y;
        const glm::vec2 topLeft = origin + glm::vec2(column, row) * (cellSize + spacing);
        placeChild(*children[i], topLeft, cellSize);
    }
}

glm::vec2 LinearLayoutGroup::contentSize() {
    const std::vector<RectTransform*> children = layoutChildren();
    float along = 0, across = 0;
    for (RectTransform* c : children) {
        const glm::vec2 s = c->size();
        along += vertical ? s.y : s.x;
        across = std::max(across, vertical ? s.x : s.y);
    }
    // The guard matters because size() - 1 would wrap around for an empty list.
    if (!children.empty())
        along += spacing * static_cast<float>(children.size() - 1);
    const glm::vec2 pad{padding.x + padding.z, padding.y + padding.w};
    return vertical ? glm::vec2(across, along) + pad : glm::vec2(along, across) + pad;
}

void LinearLayoutGroup::arrangeChildren() {
    const std::vector<RectTransform*> children = layoutChildren();
    if (children.empty())
        return;
    const glm::vec2 size = self().size();
    const glm::vec2 inner = size - glm::vec2(padding.x + padding.z, padding.y + padding.w);
    // contentSize() includes the padding, so it is taken off again before comparing with the inner
    // size.
    const glm::vec2 need = contentSize() - glm::vec2(padding.x + padding.z, padding.y + padding.w);
    const glm::vec2 f = alignmentFraction(childAlignment);
    // The free space is shared out by the alignment fraction, which counts y from the bottom:
    // inner 300, need 200 and a fraction of 0.5 start 50 below the top padding.
    float cursor = vertical ? padding.w + (inner.y - need.y) * (1.0f - f.y)
                            : padding.x + (inner.x - need.x) * f.x;
    for (RectTransform* c : children) {
        glm::vec2 s = c->size();
        // Only the cross size is replaced, so the total along the axis still matches the start
        // computed above.
        if (stretchAcross) {
            if (vertical)
                s.x = inner.x;
            else
                s.y = inner.y;
        }
        glm::vec2 topLeft;
        if (vertical) {
            topLeft = {padding.x + (inner.x - s.x) * f.x, cursor};
            cursor += s.y + spacing;
        } else {
            topLeft = {cursor, padding.w + (inner.y - s.y) * (1.0f - f.y)};
            cursor += s.x + spacing;
        }
        placeChild(*c, topLeft, s);
    }
}

}  // namespace engine::ui
