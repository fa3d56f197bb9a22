#pragma once
#include <glm/glm.hpp>

#include <functional>
#include <memory>

#include "engine/ui/Sequence.h"
#include "engine/ui/Tween.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup;
class Graphic;
class RectTransform;

// The tweens the game uses, each playing at once (see Tween). Targets are held weakly: a tween
// of a destroyed object ends without its callback.
namespace tween {

// The Transform's local position, world position (for UI objects: window pixels) or local scale.
TweenPtr moveLocal(GameObject& object, glm::vec3 to, float duration);
TweenPtr move(GameObject& object, glm::vec3 worldTo, float duration);
TweenPtr scale(GameObject& object, glm::vec3 to, float duration);
TweenPtr scale(GameObject& object, float to, float duration);
// A widget's anchored position.
TweenPtr moveAnchored(RectTransform& rect, glm::vec2 to, float duration);
// A graphic's alpha or colour, a canvas group's alpha.
TweenPtr fade(Graphic& graphic, float alpha, float duration);
TweenPtr color(Graphic& graphic, glm::vec4 to, float duration);
TweenPtr fade(CanvasGroup& group, float alpha, float duration);
// Any float, handed to `set` each frame; tied to `owner`'s lifetime when given.
TweenPtr value(float from, float to, float duration, std::function<void(float)> set,
               GameObject* owner = nullptr);

std::shared_ptr<Sequence> sequence();

// Stops the playing tweens of an object (its transform, widgets and groups included).
int killTweensOf(GameObject& object, bool complete = false);

}  // namespace tween
}  // namespace engine::ui
