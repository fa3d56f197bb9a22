#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TweenRunner.h"

namespace engine::ui {

struct UISystem::PassState {
    DrawContext context;
    bool blocksRaycasts = true;
};

namespace {

glm::vec4 intersect(glm::vec4 clip, glm::vec4 other) {
    if (clip.z <= 0 && clip.w <= 0)
        return other;
    const float x0 = std::max(clip.x, other.x), y0 = std::max(clip.y, other.y);
    const float x1 = std::min(clip.x + clip.z, other.x + other.z);
    const float y1 = std::min(clip.y + clip.w, other.y + other.w);
    // An empty intersection keeps a tiny positive size so it still clips everything.
    return {x0, y0, std::max(x1 - x0, 1e-3f), std::max(y1 - y0, 1e-3f)};
}

glm::vec4 boundsOf(const std::array<glm::vec2, 4>& corners) {
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool insideClip(glm::vec4 clip, glm::vec2 p) {
    if (clip.z <= 0 && clip.w <= 0)
        return true;
    return p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w;
}

}  // namespace

UISystem::UISystem(Engine& engine)
    : engine_(engine),
      events_(std::make_unique<EventSystem>(*this)),
      tweens_(std::make_unique<TweenRunner>()) {}

UISystem::~UISystem() = default;

UISystem& UISystem::of(Engine& engine) {
    if (auto* ui = engine.subsystem<UISystem>())
        return *ui;
    return engine.addSubsystem<UISystem>(engine);
}

UISystem& UISystem::current() {
    return of(Engine::current());
}

UISystem& install(Engine& engine) {
    return UISystem::of(engine);
}

void UISystem::beginFrame() {
    pass(nullptr);
    events_->process(engine_.input());
}

void UISystem::afterUpdate() {
    // After the frame's events and updates, which may have focused or left a field.
    GameObject* selected = events_->selected();
    auto* field = selected ? selected->getComponent<InputField>() : nullptr;
    engine_.input().setTextInputWanted(field && field->isFocused());
    tweens_->update(engine_.time());
    // The renderer draws its overlay in the render step, which may come before ours: fill it
    // here, after the frame's updates and tweens (changes made later in the frame show next).
    if (drawing_)
        pass(&Renderer::overlay());
}

void UISystem::render() {}

void UISystem::refresh() {
    pass(nullptr);
}

const DrawList2D& UISystem::buildDrawList() {
    drawList_.clear();
    pass(&drawList_);
    return drawList_;
}

void UISystem::canvasAwake(Canvas& canvas) {
    if (std::find(allCanvases_.begin(), allCanvases_.end(), &canvas) == allCanvases_.end())
        allCanvases_.push_back(&canvas);
}

void UISystem::canvasDestroyed(Canvas& canvas) {
    allCanvases_.erase(std::remove(allCanvases_.begin(), allCanvases_.end(), &canvas),
                       allCanvases_.end());
}

std::vector<Canvas*> UISystem::canvases() const {
    // From the canvases that woke, not from a walk of every root object: a court has hundreds
    // of objects and a handful of canvases. A root counts by its first canvas, as before.
    std::vector<Canvas*> out;
    for (Canvas* canvas : allCanvases_) {
        GameObject& root = canvas->gameObject();
        if (root.parent() || root.isDestroyed() || !root.activeSelf() ||
            root.getComponent<Canvas>() != canvas)
            continue;
        out.push_back(canvas);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        return a->serial() < b->serial();
    });
    return out;
}

void UISystem::pass(DrawList2D* list) {
    hitTargets_.clear();
    RectTransform::beginPass();
    struct EndPass {
        ~EndPass() { RectTransform::endPass(); }
    } endPass;
    for (Canvas* canvas : canvases()) {
        canvas->fitToScreen();
        PassState state;
        state.context.list = list;
        visit(canvas->gameObject(), glm::mat4(1.0f), glm::mat4(1.0f), state);
    }
    if (list)
        Font::flushAtlases();
}

void UISystem::visit(GameObject& object, const glm::mat4& drawParent, const glm::mat4& layoutParent,
                     PassState& state) {
    if (!object.activeSelf() || object.isDestroyed())
        return;
    // UI objects carry their RectTransform first; an object without one is only a transform.
    const auto& components = object.components();
    auto* rect =
        components.empty() ? nullptr : dynamic_cast<RectTransform*>(components.front().get());
    if (!rect)
        rect = object.getComponent<RectTransform>();
    glm::mat4 m;       // local units to window pixels, as drawn
    glm::mat4 layout;  // the same without visual scales, for hit tests
    PassState local = state;
    if (rect) {
        LayoutGroup* group = rect->layoutGroup();
        if (group && (!group->enabled() || group->isDestroyed()))
            group = nullptr;
        if (group)
            group->fitContent();
        rect->applyLayout();
        const glm::mat4 localMatrix = object.transform().localMatrix();
        layout = layoutParent * localMatrix;
        m = drawParent * localMatrix;
        if (rect->visualScale() != 1.0f)
            m = m * glm::mat4(glm::mat3(rect->visualScale()));
        rect->setWorldMatrix(layout);
        if (group)
            group->arrangeChildren();
        if (CanvasGroup* group = rect->canvasGroup();
            group && group->enabled() && !group->isDestroyed()) {
            local.context.alpha *= group->alpha;
            local.blocksRaycasts = local.blocksRaycasts && group->blocksRaycasts;
        }
        if (RectMask* mask = rect->rectMask(); mask && mask->enabled() && !mask->isDestroyed())
            local.context.clip = intersect(local.context.clip, boundsOf(rect->worldCorners()));
        // Copied: drawing never adds graphics, but a failing one may be destroyed.
        const std::vector<Graphic*> graphics = rect->graphics();
        for (Graphic* graphic : graphics) {
            if (!graphic->enabled() || graphic->isDestroyed())
                continue;
            if (local.context.list)
                Engine::invoke(*graphic, "populate", [&] { graphic->populate(local.context, m); });
            if (graphic->raycastTarget && local.blocksRaycasts)
                hitTargets_.push_back({graphic, local.context.clip});
        }
    } else {
        m = drawParent * object.transform().localMatrix();
        layout = layoutParent * object.transform().localMatrix();
    }
    const std::vector<GameObject*> children = object.children();
    for (GameObject* child : children)
        visit(*child, m, layout, local);
}

Graphic* UISystem::raycast(glm::vec2 point) const {
    for (auto it = hitTargets_.rbegin(); it != hitTargets_.rend(); ++it) {
        Graphic* g = it->graphic.get();
        if (!g || g->isDestroyed() || !g->isActiveAndEnabled())
            continue;
        if (insideClip(it->clip, point) && g->raycast(point))
            return g;
    }
    return nullptr;
}

}  // namespace engine::ui
