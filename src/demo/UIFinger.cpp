/*
 * Turns a UI object, or a pair of points, into pointer events on the engine's input, spread over
 * frames. A tap is a swipe whose two ends coincide, so both start in press() and are carried on by
 * update(). The frame countdown is the shared state: while it is above zero, new taps and swipes
 * are refused.
 */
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
    return centreOf(*object);
}

std::optional<glm::vec2> UIFinger::centreOf(engine::GameObject& object) const {
    if (!object.activeInHierarchy())
        return std::nullopt;
    auto* rect = object.getComponent<engine::ui::RectTransform>();
    if (!rect)
        return std::nullopt;
    engine::ui::UISystem::of(engine_).refresh();
    const auto& c = rect->worldCorners();
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre.
    return (c[0] + c[2]) * 0.5f;
}

bool UIFinger::tap(const std::string& name) {
    if (busy())
        return false;
    const std::optional<glm::vec2> centre = centreOf(name);
    return centre && press(*centre, *centre, kTapFrames);
}

bool UIFinger::tap(engine::GameObject& object) {
    if (busy())
        return false;
    const std::optional<glm::vec2> centre = centreOf(object);
    return centre && press(*centre, *centre, kTapFrames);
}

bool UIFinger::swipe(glm::vec2 from, glm::vec2 to, int frames) {
    return !busy() && frames > 0 && press(from, to, frames);
}

bool UIFinger::press(glm::vec2 from, glm::vec2 to, int frames) {
    // A pointer still held, even by something else, is let up first, so the down below begins a
    // new press.
    release();
    from_ = from;
    to_ = to;
    frames_ = framesLeft_ = frames;
    engine_.input().pointerMove(from_);
    engine_.input().pointerDown(from_);
    return true;
}

void UIFinger::update() {
    if (framesLeft_ <= 0)
        return;
    --framesLeft_;
    if (framesLeft_ == 0) {
        engine_.input().pointerUp(to_);
        return;
    }
    if (to_ != from_) {
        // A swipe over 4 frames moves to 1/4, 2/4 and 3/4 of the way; the fourth update releases
        // at the end point instead of moving.
        const float done = static_cast<float>(frames_ - framesLeft_) / static_cast<float>(frames_);
        engine_.input().pointerMove(from_ + (to_ - from_) * done);
    }
}

void UIFinger::release() {
    engine::Input& input = engine_.input();
    if (input.pointerHeld())
        input.pointerUp(input.pointerPosition());
}

}  // namespace quarzo
