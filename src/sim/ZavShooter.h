#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace quarzo {

class Player;

// The power shooter: keeps its own four balls, makes the first one that has come to rest at
// the glass the current one (held still), and while the shoot button is held grows the power
// that the figure's throw will use. The figure (`player`, with Player) takes the ball, aims and
// throws it at its release event. Its shots go around the swipe's path: no throw is counted
// by a session; the ball's contact rules still decide ball-in and fail.
class ZavShooter : public engine::Component {
  public:
    static ZavShooter* shooter;

    engine::Weak<engine::Cloth> net;
    std::vector<engine::ClothSphereColliderPair> colPair;
    int clothSphereColliderPairNum = 10;
    engine::Prefab ballTemplate;
    std::vector<engine::Weak<engine::GameObject>> balls;
    engine::Weak<engine::GameObject> currentBall;
    engine::Weak<engine::GameObject> player;
    float power = 2.5f;
    float minPower = 2.0f;
    float maxPower = 2.8f;
    float poseTime = 0.36f;
    glm::vec3 throwForce{0.0f};
    bool shootStart = false;

    std::string typeName() const override { return "ZavShooter"; }
    void start() override;
    void update() override;
    void onDestroy() override;

    void shootBtnClickStart();
    void shootBtnClickEnd();
    void shootBtnClickCancel() {}
    void resetBalls();
    static glm::quat GetRandomRot();
    void addBallCollider2Net(engine::SphereCollider* collider);

  private:
    Player* figure() const;
};

}  // namespace quarzo
