/*
 * Sets a uniform local scale from the tighter of the two axis ratios, capped by maxScale, and
 * keeps the last scale while either rectangle is empty.
 */
#include "engine/ui/ScaleToFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ScaleToFit::apply() {
    RectTransform& rect = rectOf(gameObject());
    const glm::vec2 own = rect.size();
    const glm::vec2 room = rect.parentRect().size - 2.0f * margin;
    if (own.x <= 0 || own.y <= 0 || room.x <= 0 || room.y <= 0)
        return;
    // With the default margin, a 600 x 400 object in a 500 x 800 parent gets min(1, 436 / 600, 736
    // / 400), about 0.73.
    const float s = std::min({maxScale, room.x / own.x, room.y / own.y});
    transform().setLocalScale({s, s, 1.0f});
}

}  // namespace engine::ui
