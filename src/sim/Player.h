#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sim/ZavBallEvent.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace quarzo {

// The power shooter's figure as the rules see it: it takes the current ball into its hand
// (`ballPoint`, a bone of the skeleton that `anim` moves), plays "aim" then "fire", and at the
// release event of "fire" throws the ball towards `hoopPoint` with the force the shooter set.
// The skeleton, its clips and its look are built above (the figure of the power court); the
// clips' events call shootEndEvent and animOver by name.
class Player : public engine::Component {
  public:
    engine::Weak<engine::GameObject> ballPoint;
    engine::Weak<engine::GameObject> hoopPoint;
    engine::Animation* anim = nullptr;
    bool isShootting = false;
    engine::Weak<engine::GameObject> currentBall;
    glm::vec3 shootForce{0.0f};
    // Raised at the release with the ball, before it flies (the whoosh hangs on it).
    ZavBallEvent<engine::GameObject&> OnRelease;

    std::string typeName() const override { return "Player"; }
    void awake() override;
    void start() override;

    void setCurrentBall(engine::GameObject* ball);
    void setForce(const glm::vec3& force) { shootForce = force; }
    bool isShoot() const { return isShootting; }
    void shootStart();
    // Turns the figure's parent to face the hoop about the vertical axis.
    void UpdateManRotation();
    // The release frame of "fire".
    void shootEndEvent();
    // The end of the shooting clips.
    void animOver();

    // The force of a release from `from` towards `to`: `force` turned by the heading between.
    static glm::vec3 aimedForce(const glm::vec3& force, const glm::vec3& from, const glm::vec3& to);
    // The look rotation towards `direction` (forward +z, world up +y).
    static glm::quat lookRotation(const glm::vec3& direction);
};

}  // namespace quarzo
