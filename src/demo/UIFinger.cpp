#include "demo/UIFinger.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace quarzo {

namespace {
// The release comes this many frames after the press, as a quick tap.
constexpr int kTapFrames = 2;
}  // namespace

std::optional<glm::vec2> UIFinger::centreOf(const std::string& name) const {
    engine::GameObject* object = engine::GameObject::find(name);
    if (!object)
        return std::nullopt;
    auto* rect = object->getComponent<engine::ui::RectTransform>();
    if (!rect)
        return std::nullopt;
    engine::ui::UISystem::of(engine_).refresh();
    const auto& c = rect->worldCorners();
    return (c[0] + c[2]) * 0.5f;
}

bool UIFinger::tap(const std::string& name) {
    if (busy())
        return false;
    const std::optional<glm::vec2> centre = centreOf(name);
    if (!centre)
        return false;
    release();
    at_ = *centre;
    engine_.input().pointerDown(at_);
    framesLeft_ = kTapFrames;
    return true;
}

void UIFinger::update() {
    if (framesLeft_ <= 0)
        return;
    if (--framesLeft_ == 0)
        engine_.input().pointerUp(at_);
}

void UIFinger::release() {
    engine::Input& input = engine_.input();
    if (input.pointerHeld())
        input.pointerUp(input.pointerPosition());
}

}  // namespace quarzo
