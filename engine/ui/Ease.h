#pragma once

namespace engine::ui {

// Easing curves of the tweens. OutQuad is the default: quick to start, gentle to settle.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
    InOutSine,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for a linear fraction t in [0, 1]; back and elastic curves overshoot.
float evaluate(Ease ease, float t);

}  // namespace engine::ui
