#pragma once
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sim/ZavBallEvent.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace quarzo {

// What the ball just did that a player hears: thrown, or a contact with one of the court's
// parts ("Net" also when it drops through the hoop from above).
enum class BallContact { Throw, Ring, Floor, Board, Pole, Net };

// The component on every basketball. Physics moves the ball; this watches its contacts and
// decides, for the shot in progress, whether it went through the hoop from above (3 points
// clean, 2 after a ring touch) or failed, and reports it through process-wide events that do
// not name the ball. Its sounds and its skin hang on it from above (ZavBallAudio, BallSkin):
// the rules here are all a re-simulation needs.
class ZavBall : public engine::Component {
  public:
    using ThrowAction = std::function<void()>;
    using GoalAction = std::function<void(float distance, float maxHeight, bool floored, bool clear,
                                          bool special)>;
    using FailAction = std::function<void()>;
    using BallInAction = std::function<void(int score)>;

    static ZavBallEvent<> OnThrow;
    static ZavBallEvent<float, float, bool, bool, bool> OnGoal;
    static ZavBallEvent<> OnFail;
    static ZavBallEvent<int> OnBallIn;
    // This ball's contacts, raised inside the physics callback that met them, so a listener's
    // sound starts in the same step (and draws its random clip in the same order) as the contact.
    ZavBallEvent<BallContact> OnContact;

    bool thrown = false;
    bool floored = false;
    bool passed1 = false;
    bool passed2 = false;
    bool failed = false;
    bool goaled = false;
    bool special = false;
    bool clear = false;
    float delayTimer = 0;
    glm::vec4 col{1.0f};
    float distance = 0;
    float maxHeight = 0;
    engine::Weak<engine::GameObject> ring;
    engine::Rigidbody* thisRigidbody = nullptr;
    bool isReady = false;
    bool isShooting = false;

    std::string typeName() const override { return "ZavBall"; }
    void awake() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(engine::Collision& collision) override;
    void onCollisionStay(engine::Collision& collision) override;

    // Called by the swipe input right after it pushed the ball.
    void shoot();
    bool IsShooting() const { return isShooting; }
    void SetThrown();
    void SetFailed();
    void SetBallIn(int score);
    void SetGoaled();
    void ResetBall();
    // Retires the ball over a few seconds; meant to be called once per frame by an owner. It
    // lowers `col`'s alpha, which the ball's look (BallSkin) draws.
    void FadeOut();

  private:
    // The fail rules of the floor, dead zones and the play zone act only on a shot in flight.
    void FailShotInFlight();
};

}  // namespace quarzo
