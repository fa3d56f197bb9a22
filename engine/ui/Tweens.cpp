/*
 * Builds tweens from a getter and a setter over one property, and hands each to the current
 * engine's TweenRunner before returning it, so callers needn't keep the pointer for it to play.
 * Component tweens are filed under the owning GameObject, not the component, which is how
 * killTweensOf finds them from the object alone.
 */
#include "engine/ui/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenRunner.h"

namespace engine::ui::tween {

namespace {

template <typename T>
TweenPtr play(std::function<T()> get, std::function<void(const T&)> set, T to, float duration,
              GameObject& target) {
    // The life token tells whether the object still exists; the raw address only identifies it for
    // killTweensOf.
    auto t = std::make_shared<PropertyTween<T>>(std::move(get), std::move(set), to, duration,
                                                target.lifeToken(), &target);
    TweenRunner::current().add(t);
    return t;
}

}  // namespace

TweenPtr moveLocal(GameObject& object, glm::vec3 to, float duration) {
    // The closures outlive this call, so they capture the pointer by value.
    Transform* t = &object.transform();
    return play<glm::vec3>([t] { return t->localPosition(); },
                           [t](const glm::vec3& v) { t->setLocalPosition(v); }, to, duration,
                           object);
}

TweenPtr move(GameObject& object, glm::vec3 worldTo, float duration) {
    Transform* t = &object.transform();
    return play<glm::vec3>([t] { return t->position(); },
                           [t](const glm::vec3& v) { t->setPosition(v); }, worldTo, duration,
                           object);
}

TweenPtr scale(GameObject& object, glm::vec3 to, float duration) {
    Transform* t = &object.transform();
    return play<glm::vec3>([t] { return t->localScale(); },
                           [t](const glm::vec3& v) { t->setLocalScale(v); }, to, duration, object);
}

TweenPtr scale(GameObject& object, float to, float duration) {
    // Fills all three axes: 0.5 becomes (0.5, 0.5, 0.5), so a non-uniform scale ends uniform.
    return scale(object, glm::vec3(to), duration);
}

TweenPtr moveAnchored(RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* r = &rect;
    return play<glm::vec2>([r] { return r->anchoredPosition(); },
                           [r](const glm::vec2& v) { r->setAnchoredPosition(v); }, to, duration,
                           rect.gameObject());
}

TweenPtr fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return play<float>([g] { return g->color().a; }, [g](const float& a) { g->setAlpha(a); }, alpha,
                       duration, graphic.gameObject());
}

// Writes all four channels, alpha included, so it competes with a fade running on the same
// graphic.
TweenPtr color(Graphic& graphic, glm::vec4 to, float duration) {
    Graphic* g = &graphic;
    return play<glm::vec4>([g] { return g->color(); }, [g](const glm::vec4& c) { g->setColor(c); },
                           to, duration, graphic.gameObject());
}

TweenPtr fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    // UISystem::visit multiplies this alpha into everything below the group: 0.5 inside another
    // 0.5 draws at 0.25.
    return play<float>([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, alpha,
                       duration, group.gameObject());
}

TweenPtr value(float from, float to, float duration, std::function<void(float)> set,
               GameObject* owner) {
    // There is no property to read back, so both closures share this float: it starts at `from`
    // and then holds the last value passed to `set`.
    auto current = std::make_shared<float>(from);
    // Without an owner the token is empty and the target null, so killTweensOf on an object
    // doesn't reach this tween; keep the returned pointer to control it.
    auto t = std::make_shared<PropertyTween<float>>(
        [current] { return *current; },
        [current, set = std::move(set)](const float& v) {
            *current = v;
            set(v);
        },
        to, duration, owner ? owner->lifeToken() : std::weak_ptr<char>(), owner);
    TweenRunner::current().add(t);
    return t;
}

std::shared_ptr<Sequence> sequence() {
    return Sequence::create();
}

int killTweensOf(GameObject& object, bool complete) {
    return TweenRunner::current().killTweensOf(&object, complete);
}

}  // namespace engine::ui::tween
