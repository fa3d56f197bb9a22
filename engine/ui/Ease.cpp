/*
 * Turns a linear tween fraction into an eased one by handing each curve to tweeny's stateless
 * easing functions over the range 0 to 1.
 */
#include "engine/ui/Ease.h"

#include <algorithm>
#include <cstdint>  // tweeny's headers use fixed-width types without including it

#include <tweeny/easing.h>

namespace engine::ui {

float evaluate(Ease ease, float t) {
    // Only the input is limited: 1.2 counts as 1, but InBack at 0.5 still gives about -0.09.
    t = std::clamp(t, 0.0f, 1.0f);
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            // The float endpoints make tweeny return a float, so 0.5 gives 0.25.
            return E::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic:
            return E::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic:
            return E::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic:
            return E::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InBack:
            return E::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack:
            return E::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack:
            return E::backInOut.run(t, 0.0f, 1.0f);
        case Ease::OutElastic:
            return E::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::OutBounce:
            return E::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace engine::ui
