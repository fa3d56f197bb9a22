/*
 * Turns drags, wheel notches and leftover speed into moves of the content's local position. The
 * pointer handlers place the content or store what was asked; update() then spends the wheel
 * travel, runs the spring or the inertia, samples the drag speed and reports a changed normalised
 * position, in that order. bounds() measures content and view in one space, and overshoot() turns
 * the result into the shift that would bring the content back inside. Dragging, wheel and spring
 * all build on the sign of that shift.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Overshoot felt through a rubber band: the further out, the less the content follows.
float rubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0)
        return 0;
    // The result keeps the sign of the overshoot and stays below viewSize however far the pointer
    // goes. In a view of 500, an overshoot of 100 gives (1 - 1 / 1.11) * 500, about 50.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` over about `smoothTime` seconds.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has carried the value past the target; it then lands exactly there with
    // no speed left, so the spring does not swing back and forth.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0.0f;
    }
    return output;
}

// The wheel's travel is made with this time constant: a notch is 95 % done after 0.15 s, smooth
// to the eye yet quick enough that the list follows the hand.
constexpr float kWheelGlideSeconds = 0.05f;

}  // namespace

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get())
        return v;
    return &rectOf(gameObject());
}

// The content's local position is in its parent's units, which are the view's because the content
// is its direct child. Without content the view's own bounds come back, so nothing is hidden or
// out of place.
void ScrollRect::bounds(glm::vec2& contentMin, glm::vec2& contentSize, glm::vec2& viewMin,
                        glm::vec2& viewSize) const {
    const Rect v = view()->rect();
    viewMin = v.min;
    viewSize = v.size;
    RectTransform* c = content.get();
    if (!c) {
        contentMin = viewMin;
        contentSize = viewSize;
        return;
    }
    const glm::vec2 scale = glm::vec2(c->transform().localScale());
    const Rect r = c->rect();
    contentMin = glm::vec2(c->transform().localPosition()) + r.min * scale;
    contentSize = r.size * scale;
    // Content smaller than the view behaves as if it were as large, around its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 500, content of 300 and a pivot of 0.5, the excess of 200 moves the
        // minimum down by 100 and the size becomes 500. A pivot of 1 puts all the slack below,
        // which keeps short content at the top. Afterwards the content is never smaller than the
        // view.
        const float excess = viewSize[axis] - contentSize[axis];
        if (excess > 0) {
            contentMin[axis] -= excess * c->pivot()[axis];
            contentSize[axis] = viewSize[axis];
        }
    }
}

glm::vec2 ScrollRect::overshoot(glm::vec2 delta) const {
    glm::vec2 contentMin, contentSize, viewMin, viewSize;
    bounds(contentMin, contentSize, viewMin, viewSize);
    glm::vec2 offset{0.0f};
    // No correction means no limits: drag, wheel and inertia then run on freely.
    if (movementType == Movement::Unrestricted)
        return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical))
            continue;
        const float min = contentMin[axis] + delta[axis];
        const float max = min + contentSize[axis];
        // The results are corrections, not distances: content starting 20 past the view's lower
        // edge gives -20. Since content is at least as large as the view, a gap can be open at one
        // end only, so testing the lower end first loses nothing.
        const float minOffset = viewMin[axis] - min;
        const float maxOffset = viewMin[axis] + viewSize[axis] - max;
        if (minOffset < -0.001f)
            offset[axis] = minOffset;
        else if (maxOffset > 0.001f)
            offset[axis] = maxOffset;
    }
    return offset;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    glm::vec2 contentMin, contentSize, viewMin, viewSize;
    bounds(contentMin, contentSize, viewMin, viewSize);
    glm::vec2 out{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = contentSize[axis] - viewSize[axis];
        // With nothing to scroll there is no range to divide by, so the answer is just one end or
        // the other. Otherwise a view of 500 on content of 1500 whose minimum lies 250 below the
        // view's gives 250 / 1000 = 0.25.
        if (hidden <= 0.0f)
            out[axis] = viewMin[axis] > contentMin[axis] ? 1.0f : 0.0f;
        else
            out[axis] = (viewMin[axis] - contentMin[axis]) / hidden;
    }
    return out;
}

void ScrollRect::setNormalizedPosition(glm::vec2 p) {
    setHorizontalNormalizedPosition(p.x);
    setVerticalNormalizedPosition(p.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float x) {
    RectTransform* c = content.get();
    if (!c)
        return;
    glm::vec2 contentMin, contentSize, viewMin, viewSize;
    bounds(contentMin, contentSize, viewMin, viewSize);
    const float hidden = contentSize.x - viewSize.x;
    // The inverse of normalizedPosition(): it finds where the content's minimum must be and shifts
    // the local position by the difference, so pivot and scale need no separate handling. The
    // value is not clamped, and the speed is left as it was.
    const float targetMin = viewMin.x - x * hidden;
    glm::vec3 local = c->transform().localPosition();
    local.x += targetMin - contentMin.x;
    c->transform().setLocalPosition(local);
}

void ScrollRect::setVerticalNormalizedPosition(float y) {
    RectTransform* c = content.get();
    if (!c)
        return;
    glm::vec2 contentMin, contentSize, viewMin, viewSize;
    bounds(contentMin, contentSize, viewMin, viewSize);
    const float hidden = contentSize.y - viewSize.y;
    // Same steps as for the horizontal axis; y = 0 lines up the bottom edges and y = 1 the top
    // edges.
    const float targetMin = viewMin.y - y * hidden;
    glm::vec3 local = c->transform().localPosition();
    local.y += targetMin - contentMin.y;
    c->transform().setLocalPosition(local);
}

glm::vec2 ScrollRect::pointerLocal(glm::vec2 screen) const {
    // Measured in the view's space, not the content's, because the content moves during the drag
    // and would shift its own reference.
    return glm::vec2(glm::inverse(view()->worldMatrix()) * glm::vec4(screen, 0.0f, 1.0f));
}

void ScrollRect::moveContentTo(glm::vec2 position) {
    RectTransform* c = content.get();
    if (!c)
        return;
    // Starts from the current position so that a locked axis and the depth keep their values.
    glm::vec3 local = c->transform().localPosition();
    if (horizontal)
        local.x = position.x;
    if (vertical)
        local.y = position.y;
    c->transform().setLocalPosition(local);
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&) {
    // A press alone halts a gliding list, before it is known whether a drag will follow.
    velocity_ = {0, 0};
    wheelLeft_ = {0, 0};
}

void ScrollRect::onBeginDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled())
        return;
    dragging_ = true;
    // Both starting points are kept for the whole drag. onDrag() works from them rather than from
    // the previous event, so the clamping of one event does not add up in the next.
    pointerStart_ = pointerLocal(data.position);
    contentStart_ = glm::vec2(c->transform().localPosition());
    onBeginDragEvent.invoke(data);
}

void ScrollRect::onDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c || !dragging_)
        return;
    glm::vec2 position = contentStart_ + (pointerLocal(data.position) - pointerStart_);
    const glm::vec2 current = glm::vec2(c->transform().localPosition());
    // overshoot() expects a move relative to where the content is now, hence the difference.
    const glm::vec2 offset = overshoot(position - current);
    // First brings the content fully inside; elastic movement then gives part of the overshoot
    // back through the rubber band. Clamped movement stops here.
    position += offset;
    if (movementType == Movement::Elastic) {
        const Rect v = view()->rect();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                position[axis] -= rubberDelta(offset[axis], v.size[axis]);
    }
    moveContentTo(position);
}

void ScrollRect::onEndDrag(PointerEventData& data) {
    if (!dragging_)
        return;
    // The speed sampled by update() during the drag is left in place, and the next update glides
    // on with it.
    dragging_ = false;
    onEndDragEvent.invoke(data);
}

void ScrollRect::onScroll(PointerEventData& data) {
    if (dragging_ || !content.get() || !isActiveAndEnabled() || wheelStep <= 0.0f)
        return;
    glm::vec2 notches = data.scrollDelta;
    if (horizontal && !vertical && notches.x == 0.0f)
        notches.x = -notches.y;
    // A notch away from the user shows what lies above: the content moves down (and left).
    glm::vec2 travel{-notches.x * wheelStep, -notches.y * wheelStep};
    if (!horizontal)
        travel.x = 0;
    if (!vertical)
        travel.y = 0;
    // Quick notches add up, and the travel is made later by glideWheel(). The inertia is dropped
    // so that the two do not move the content together.
    wheelLeft_ += travel;
    velocity_ = {0, 0};
}

void ScrollRect::glideWheel(float dt) {
    RectTransform* c = content.get();
    const glm::vec2 current = glm::vec2(c->transform().localPosition());
    // The share depends on elapsed time, so the glide looks alike at any frame rate: of 120 units,
    // a 0.05 s frame makes about 76. Once less than half a unit would remain, the whole rest is
    // taken, as the exponential alone would never finish.
    glm::vec2 step = wheelLeft_ * (1.0f - std::exp(-dt / kWheelGlideSeconds));
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(wheelLeft_[axis] - step[axis]) < 0.5f)
            step[axis] = wheelLeft_[axis];
    wheelLeft_ -= step;
    // The wheel stops at the ends: it never stretches the content past them.
    const glm::vec2 before = overshoot({0, 0});
    const glm::vec2 after = overshoot(step);
    for (int axis = 0; axis < 2; ++axis)
        if (after[axis] != 0.0f && std::abs(after[axis]) > std::abs(before[axis])) {
            // Ten units from the end, a step of 33 gives a correction of -23, which cuts the step
            // to 10. The remaining travel is dropped, or it would keep pushing against the end.
            step[axis] += after[axis] - before[axis];
            wheelLeft_[axis] = 0;
        }
    moveContentTo(current + step);
}

void ScrollRect::update() {
    RectTransform* c = content.get();
    if (!c)
        return;
    // Real time, so lists still move while game time is paused.
    const float dt = engine().time().unscaledDeltaTime;
    if (wheelLeft_ != glm::vec2(0.0f) && dt > 0 && !dragging_)
        glideWheel(dt);
    // Read after the wheel has moved the content, so the spring works from the new position.
    const glm::vec2 offset = overshoot({0, 0});
    glm::vec2 position = glm::vec2(c->transform().localPosition());
    if (!dragging_ && dt > 0 && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == Movement::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                // Position plus offset is the nearest place inside the bounds. The release speed
                // enters the spring, so a fast throw runs out a little before it returns.
                position[axis] = smoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity, dt);
                if (std::abs(speed) < 1.0f)
                    speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // The rate is per second, so the power makes the slowdown independent of frame
                // rate: 1000 units/s falls to 135 after one second. Below 1 unit/s it is set to
                // zero, which lets this block go idle.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.0f)
                    velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == Movement::Clamped)
            position += overshoot(position - glm::vec2(c->transform().localPosition()));
        moveContentTo(position);
    }
    const glm::vec2 now = glm::vec2(c->transform().localPosition());
    if (dragging_ && inertia && dt > 0) {
        // Sampled from the content's real movement, rubber band included, and blended in over
        // several frames so that one jerky frame does not decide the throw. A 0.02 s frame counts
        // for 20 %.
        const glm::vec2 fresh = (now - previousPosition_) / dt;
        velocity_ = glm::mix(velocity_, fresh, std::min(1.0f, dt * 10.0f));
    }
    previousPosition_ = now;
    const glm::vec2 normalized = normalizedPosition();
    // The stored value starts at -1 on both axes, outside the usual range, so the first update
    // reports the starting position. It is stored before the call, so listeners that move the
    // content are noticed next time.
    if (normalized != lastNormalized_) {
        lastNormalized_ = normalized;
        onValueChanged.invoke(normalized);
    }
}

}  // namespace engine::ui
