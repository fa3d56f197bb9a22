/*
 * Maps a value in a range to the anchors of a fill and a handle, and pointer positions back to a
 * value. Presses, drags and toggling clicks all end in setValue(), which limits the value, updates
 * the visuals and notifies on a real change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Slider::normalizedValue() const {
    // An empty range has no width to divide by.
    if (maxValue == minValue)
        return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::setValue(float value, bool notify) {
    // The limits are sorted first because std::clamp needs them in order; a slider may run from 10
    // down to 0.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers)
        v = std::round(v);
    if (v == value_) {
        // The visuals are still refreshed, as the range may have changed around an unchanged
        // value, but listeners hear nothing.
        showValue();
        return;
    }
    value_ = v;
    // Shown before listeners run, so they find the visuals up to date.
    showValue();
    if (notify)
        onValueChanged.invoke(value_);
}

void Slider::showValue() {
    const float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (RectTransform* fill = fillRect.get()) {
        // Only the horizontal anchors change: 4 in a range of 0 to 10 makes the fill span 0 to 0.4
        // of its parent.
        fill->setAnchors({0, fill->anchorMin().y}, {t, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect.get())
        handle->setAnchors({t, handle->anchorMin().y}, {t, handle->anchorMax().y});
}

void Slider::onEnable() {
    showValue();
}

void Slider::setFromPointer(glm::vec2 position) {
    // The track is the handle's parent (or the fill's, or the slider itself).
    RectTransform* track = &rectOf(gameObject());
    // The parent is measured because the handle itself moves with the value.
    if (RectTransform* handle = handleRect.get())
        if (GameObject* p = handle->gameObject().parent())
            track = &rectOf(*p);
    const glm::vec2 local =
        glm::vec2(glm::inverse(track->worldMatrix()) * glm::vec4(position, 0.0f, 1.0f));
    const Rect r = track->rect();
    if (r.size.x <= 0)
        return;
    // On a track from -100 to 300, a pointer at 50 gives 150 / 400 = 0.375. Positions beyond the
    // ends count as the ends.
    setNormalizedValue(std::clamp((local.x - r.min.x) / r.size.x, 0.0f, 1.0f));
}

void Slider::onPointerDown(PointerEventData& data) {
    Selectable::onPointerDown(data);
    dragged_ = false;
    // A toggling slider waits for the click; jumping to the pointer here would already change the
    // value the click is to flip.
    if (isInteractable() && !clickToggles)
        setFromPointer(data.position);
}

void Slider::onInitializePotentialDrag(PointerEventData&) {
    dragged_ = false;
}

void Slider::onDrag(PointerEventData& data) {
    if (!isInteractable())
        return;
    // Tells the click that may follow the release not to flip the value just dragged.
    dragged_ = true;
    setFromPointer(data.position);
}

void Slider::onPointerClick(PointerEventData&) {
    if (clickToggles && !dragged_ && isInteractable())
        setValue(value_ >= (minValue + maxValue) * 0.5f ? minValue : maxValue);
}

}  // namespace engine::ui
