/*
 * Derives a UI rectangle from its anchors, pivot, size delta and parent, and writes its position
 * into the object's Transform. Outside a pass, sizes are worked out up the parent chain on each
 * request. Between beginPass() and endPass(), applyLayout() caches the rectangle, which helps
 * children when parents are laid out first. setWorldMatrix() should follow the layout, since it
 * records the matrix and corners that hit tests read.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
unsigned g_pass = 0;  // the running UI pass; 0 outside passes
unsigned g_passCounter = 0;
}  // namespace

void RectTransform::beginPass() {
    // A new number makes the rectangles cached in earlier passes stale without visiting them. When
    // the counter wraps it skips 0, which means no pass.
    g_pass = ++g_passCounter == 0 ? ++g_passCounter : g_passCounter;
}

void RectTransform::endPass() {
    g_pass = 0;
}

void RectTransform::setAnchorMin(glm::vec2 a) {
    // An outside move of the local position must be converted with the old anchors first, because
    // anchorReference() depends on them; the other anchor and pivot setters do the same.
    syncFromTransform();
    anchorMin_ = a;
    invalidate();
}

void RectTransform::setAnchorMax(glm::vec2 a) {
    syncFromTransform();
    anchorMax_ = a;
    invalidate();
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    syncFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    invalidate();
}

void RectTransform::setPivot(glm::vec2 p) {
    syncFromTransform();
    pivot_ = p;
    invalidate();
}

void RectTransform::attachPart(Graphic& graphic) {
    // Attaching twice keeps a single entry.
    for (Graphic* g : graphics_)
        if (g == &graphic)
            return;
    graphics_.push_back(&graphic);
}

void RectTransform::detachPart(Graphic& graphic) {
    graphics_.erase(std::remove(graphics_.begin(), graphics_.end(), &graphic), graphics_.end());
}

void RectTransform::detachPart(LayoutGroup& group) {
    // The slot is cleared only by its current holder, so a replaced group that leaves late does
    // not remove its successor.
    if (layoutGroup_ == &group)
        layoutGroup_ = nullptr;
}

void RectTransform::detachPart(CanvasGroup& group) {
    if (canvasGroup_ == &group)
        canvasGroup_ = nullptr;
}

void RectTransform::detachPart(RectMask& mask) {
    if (rectMask_ == &mask)
        rectMask_ = nullptr;
}

RectTransform* RectTransform::parentRectTransform() const {
    GameObject* parent = gameObject().parent();
    if (!parent)
        return nullptr;
    // Looks the component up again after a change of parent or once the remembered one is gone.
    if (parent != parentObject_ || !parentRect_) {
        parentObject_ = parent;
        parentRect_ = parent->getComponent<RectTransform>();
    }
    return parentRect_.get();
}

glm::vec2 RectTransform::anchoredPosition() {
    syncFromTransform();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
    anchoredPosition_ = p;
    applyLayout();
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    anchorMin_ = anchorMax_ = pivot_ = anchor;
    sizeDelta_ = size;
    setAnchoredPosition(position);
}

void RectTransform::stretch(glm::vec4 insets) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    // Insets of 10 left and 30 right in a parent 200 wide give a delta of -40 and a position of
    // -10, so the rectangle spans 10 to 170.
    sizeDelta_ = {-(insets.x + insets.z), -(insets.y + insets.w)};
    setAnchoredPosition({(insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f});
}

void RectTransform::setSize(glm::vec2 size) {
    const glm::vec2 parentSize = parentRect().size;
    // With anchors at 0 and 1 in a parent 400 wide, a size of 300 stores -100; with equal anchors
    // the size is stored as it is.
    sizeDelta_ = size - parentSize * (anchorMax_ - anchorMin_);
}

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform())
        return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    if (g_pass != 0 && cachedPass_ == g_pass)
        return cachedRect_;
    const glm::vec2 size = parentRect().size * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_ * size, size};
}

glm::vec2 RectTransform::anchorReference() const {
    const Rect parent = parentRect();
    // The pivot picks the point between the anchors: parent from -100 to 100, anchors 0 and 1 and
    // pivot 0.25 give -50.
    return parent.min + parent.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::syncFromTransform() {
    // Code or a tween that moved the local position moved the anchored position with it.
    const glm::vec3& local = transform().localPosition();
    // Exact comparison works because writtenLocal_ holds the very values last written; a change in
    // z alone is ignored.
    if (local.x != writtenLocal_.x || local.y != writtenLocal_.y) {
        anchoredPosition_ = glm::vec2(local) - anchorReference();
        writtenLocal_ = glm::vec2(local);
    }
}

void RectTransform::applyLayout() {
    syncFromTransform();
    if (fitsScreen_) {
        // The parent's pixels per unit turn the window size into the parent's units.
        float unit = 1.0f;
        if (RectTransform* p = parentRectTransform())
            unit = glm::length(glm::vec3(p->worldMatrix()[0]));
        if (unit <= 0.0f)
            unit = 1.0f;
        const glm::vec2 screen = glm::vec2(engine().screenSize()) / unit;
        // Anchors and size are overwritten at each layout while the flag is set, but pivot and
        // anchored position still count. A 1920 pixel window at 2 pixels per unit gives a width of
        // 960.
        anchorMin_ = anchorMax_ = {0.5f, 0.5f};
        sizeDelta_ = screen;
        invalidate();
    }
    const glm::vec2 local = anchorReference() + anchoredPosition_;
    const glm::vec3 old = transform().localPosition();
    transform().setLocalPosition({local.x, local.y, old.z});
    writtenLocal_ = local;
    // Within a pass this rectangle is final now: its children reuse it.
    if (g_pass != 0) {
        // Clearing the mark first forces rect() to compute afresh instead of returning an older
        // result from this same pass.
        cachedPass_ = 0;
        cachedRect_ = rect();
        cachedPass_ = g_pass;
    }
}

void RectTransform::setWorldMatrix(const glm::mat4& m) {
    worldMatrix_ = m;
    const Rect r = rect();
    const glm::vec2 local[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    for (int i = 0; i < 4; ++i)
        worldCorners_[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
}

bool RectTransform::containsScreenPoint(glm::vec2 point) const {
    // Testing in local units keeps the check right for a rotated or scaled rectangle.
    const glm::mat4 inverse = glm::inverse(worldMatrix_);
    const glm::vec2 local = glm::vec2(inverse * glm::vec4(point, 0.0f, 1.0f));
    return rect().contains(local);
}

Canvas* RectTransform::canvas() const {
    GameObject* o = &gameObject();
    while (o->parent())
        o = o->parent();
    // Only the topmost object is asked, so a canvas further down the chain is not found.
    return o->getComponent<Canvas>();
}

GameObject& createUIObject(std::string name, GameObject* parent) {
    GameObject& object = GameObject::create(std::move(name), parent);
    object.addComponent<RectTransform>();
    return object;
}

RectTransform& rectOf(GameObject& object) {
    if (auto* r = object.getComponent<RectTransform>())
        return *r;
    return object.addComponent<RectTransform>();
}

void sizeToScreen(RectTransform& rect) {
    // The flag makes later layouts follow the window size; the call below applies it at once.
    rect.setFitsScreen(true);
    rect.applyLayout();
}

}  // namespace engine::ui
