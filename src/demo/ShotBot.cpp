/*
 * Throws balls by pointer input in a cycle of phases: choose a ball, press it, drag it under the
 * hoop, swipe, and wait out the flight. Each update first samples the ring's motion, which the
 * drag and the aim use to lead a moving hoop, and then advances the current phase. The swipe is
 * planned in world units on the held ball's depth plane and turned into pixels only when the
 * finger moves. Ball events merely leave a pending outcome during flight; the next update records
 * it and starts over.
 */
#include "demo/ShotBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "sim/GameSession.h"
#include "sim/ZavBall.h"
#include "sim/ZavPlayerController.h"

namespace quarzo {

namespace {

// A ball is ready to pick when it rests in the rack in front: slow, low, near the glass (a
// back-row ball is in view above the front row).
constexpr float kReadySpeed = 0.3f;
constexpr float kReadyMaxZ = 1.6f;
constexpr float kReadyMaxY = 2.4f;
// The held ball follows the finger closely enough to throw.
constexpr float kDragTolerance = 0.005f;
// After this many frames the swipe starts even if the ball has not reached its target x, so a
// blocked ball cannot hold up the bot.
constexpr int kDragFrames = 90;
// Inside the side walls' hold clamp (+-0.7 on this court).
constexpr float kDragLimit = 0.69f;
// A press that has not picked up a ball is let go on the fifth frame.
constexpr int kPressFrames = 4;
constexpr int kSwipeFrames = 4;  // moves before the release frame (~65 ms at 60 fps)
// From planning the swipe to the physics step that releases the ball.
constexpr float kReleaseDelay = (kSwipeFrames + 2) / 60.0f;
// Held balls are dragged under where the ring will be about this much later.
constexpr float kDragLead = 1.8f;
// A finger this far above the held ball no longer drags it.
constexpr float kAboveHoldBand = 0.32f;

ZavPlayerController* swipeInput() {
    GameSession* game = GameSession::instance;
    return game ? game->gameObject().getComponent<ZavPlayerController>() : nullptr;
}

engine::GameObject* ringObject() {
    return engine::GameObject::findWithTag("ring");
}

}  // namespace

void ShotBot::onEnable() {
    // The handlers only note the result, and only in flight. Recording it is left to update, so
    // the outcome callback does not run inside the ball's event.
    ballInToken_ = ZavBall::OnBallIn.add([this](int score) {
        if (phase_ == Phase::Flight)
            pendingOutcome_ = score == 3 ? "in3" : "in2";
    });
    failToken_ = ZavBall::OnFail.add([this] {
        if (phase_ == Phase::Flight)
            pendingOutcome_ = "fail";
    });
}

void ShotBot::onDisable() {
    // The handlers capture this, so they must not stay registered once the bot is disabled.
    ZavBall::OnBallIn.remove(ballInToken_);
    ZavBall::OnFail.remove(failToken_);
}

// Built anew on each call, so it follows the current input numbers and physics settings. Whatever
// is not found in the scene keeps the model's default.
ShotPlanner ShotBot::planner() const {
    ShotPlanner::Model m;
    if (const ZavPlayerController* input = swipeInput()) {
        m.powerArg1 = input->powerArg1;
        m.powerArg2 = input->powerArg2;
        m.speedZ = input->speedZ;
    }
    for (engine::GameObject* ball :
         engine::GameObject::findGameObjectsWithTag(ZavPlayerController::kBallTag))
        if (auto* body = ball->getComponent<engine::Rigidbody>()) {
            // The first tagged ball with a rigidbody stands for all of them.
            m.mass = body->mass();
            m.drag = body->drag();
            break;
        }
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::current())
        m.gravity = world->gravity().y;
    m.step = engine().time().fixedDeltaTime;
    return ShotPlanner(m);
}

void ShotBot::trackRing() {
    engine::GameObject* ring = ringObject();
    if (!ring)
        return;
    // The hoop moves in physics steps, which frames do not match one to one: measure its
    // speed over the physics time that passed.
    const float x = ring->transform().position().x;
    const double t = engine().time().fixedTime;
    // A frame without a new physics step keeps the old speed, which also avoids dividing by zero.
    // Moving from x 0.10 to 0.13 over 0.02 s gives 1.5 units per second. The first sighting only
    // stores a sample, so until the next one the ring is taken as still.
    if (ringSeen_ && t > ringTime_) {
        ringSpeedX_ = static_cast<float>((x - ringX_) / (t - ringTime_));
        ringX_ = x;
        ringTime_ = t;
    } else if (!ringSeen_) {
        ringX_ = x;
        ringTime_ = t;
        ringSeen_ = true;
    }
}

float ShotBot::predictRingX(float seconds) const {
    float x = ringX_ + ringSpeedX_ * seconds;
    // Fold the straight run back between the turning points.
    const float span = 2.0f * kBasketTurnX;
    if (std::abs(ringSpeedX_) > 1e-4f && span > 0) {
        // Measured from the left turning point, the motion repeats every two spans: one there, one
        // back. If the turn were at 1, the span would be 2: a straight run to 1.3 gives u = 2.3,
        // folded to 4 - 2.3 = 1.7, so x = 0.7. fmod keeps the sign of its input, hence the
        // correction for u below 0.
        float u = std::fmod(x + kBasketTurnX, 2.0f * span);
        if (u < 0)
            u += 2.0f * span;
        x = (u <= span ? u : 2.0f * span - u) - kBasketTurnX;
    }
    return x;
}

glm::vec3 ShotBot::aimPoint(float leadSeconds) const {
    engine::GameObject* ring = ringObject();
    glm::vec3 c = ring ? ring->transform().position() : glm::vec3(0.0f, 5.25f, 3.31f);
    // Only x is predicted; height and depth are the ring's present ones.
    c.x = predictRingX(leadSeconds);
    switch (target) {
        case ShotTarget::Clean:
            return c + glm::vec3(0.0f, 0.0f, kCleanDepthOffset);
        case ShotTarget::Ring:
            return c + glm::vec3(0.0f, 0.0f, kRimDepthOffset);
        case ShotTarget::Miss:
            // The miss goes towards the court's middle: a ring at x 0.5 is aimed at -0.6, one at 0
            // or left of it is missed on its right.
            return c + glm::vec3(c.x > 0 ? -kMissSideOffset : kMissSideOffset, 0.0f, 0.0f);
    }
    return c;
}

glm::vec2 ShotBot::plannedSwipe(const glm::vec3& ballPosition) const {
    // The flight time depends on the aim and the aim on the flight time: two rounds do.
    const ShotPlanner plan = planner();
    float lead = 0;
    glm::vec2 swipe{0.0f};
    for (int round = 0; round < 2; ++round) {
        const glm::vec3 target = aimPoint(lead);
        swipe = plan.aim(ballPosition, target);
        float flight = 0;
        // The first round aims at the ring's present x. If that flight takes 1.2 s, the second
        // aims 1.3 s ahead, the extra 0.1 s being the release delay. Without a crossing the lead
        // stays as it was.
        if (plan.descendingCrossing(ballPosition, swipe, target.y, &flight))
            lead = flight + kReleaseDelay;
    }
    return swipe;
}

glm::vec2 ShotBot::screenFor(const glm::vec2& worldXY) const {
    // Screen to depth plane is affine: invert it from three points.
    const engine::Camera* camera = engine::Camera::main();
    const ZavPlayerController* input = swipeInput();
    if (!camera || !input)
        return glm::vec2(0.0f);
    const glm::vec2 s0 = camera->pixelSize() * 0.5f;
    const glm::vec3 p0 = camera->screenToWorldPoint({s0, input->depth});
    const glm::vec3 px = camera->screenToWorldPoint({s0 + glm::vec2(1, 0), input->depth}) - p0;
    const glm::vec3 py = camera->screenToWorldPoint({s0 + glm::vec2(0, 1), input->depth}) - p0;
    // glm fills matrices by column, so the columns are the world steps for one pixel right and one
    // pixel up. The inverse turns a world offset into pixels: at 0.01 units per pixel, 0.5 units
    // to the side are 50 pixels.
    const glm::mat2 m(px.x, px.y, py.x, py.y);
    return s0 + glm::inverse(m) * (worldXY - glm::vec2(p0.x, p0.y));
}

engine::GameObject* ShotBot::chooseBall() const {
    engine::GameObject* ring = ringObject();
    const float aimX = ring ? ring->transform().position().x : 0.0f;
    engine::GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::GameObject* ball :
         engine::GameObject::findGameObjectsWithTag(ZavPlayerController::kBallTag)) {
        auto* zav = ball->getComponent<ZavBall>();
        auto* body = ball->getComponent<engine::Rigidbody>();
        // Balls in a throw or held kinematic are not the rack's to give.
        if (!zav || !body || zav->isShooting || body->isKinematic())
            continue;
        const glm::vec3 p = ball->transform().position();
        if (glm::length(body->velocity()) > kReadySpeed || p.z > kReadyMaxZ || p.y > kReadyMaxY)
            continue;
        // Lower is better: a ball 0.5 off the ring's x at z 0.3 scores 0.8 and beats one straight
        // below the ring at z 1.0.
        const float score = std::abs(p.x - aimX) + p.z;  // front and centre first
        if (score < bestScore) {
            bestScore = score;
            best = ball;
        }
    }
    return best;
}

void ShotBot::resolve(const std::string& outcome) {
    Outcome o;
    o.index = static_cast<int>(outcomes_.size()) + 1;
    o.outcome = outcome;
    o.swipe = swipe_;
    o.thrownAt = releasedAt_;
    o.seconds = engine().time().time - releasedAt_;
    outcomes_.push_back(o);
    // Called after the outcome is stored, so done() already counts this throw inside the callback.
    if (onOutcome)
        onOutcome(o);
    phase_ = Phase::Choose;
    // Must come last: update passes the string held in this optional by reference, and resetting
    // it earlier would leave `outcome` dangling.
    pendingOutcome_.reset();
}

void ShotBot::update() {
    engine::Input& input = engine().input();
    ZavPlayerController* controller = swipeInput();
    const engine::Camera* camera = engine::Camera::main();
    // Without a controller or camera the phase and its frame count stand still.
    if (!controller || !camera)
        return;
    trackRing();
    ++phaseFrames_;
    auto enter = [&](Phase p) {
        phase_ = p;
        phaseFrames_ = 0;
    };

    switch (phase_) {
        case Phase::Choose: {
            // A controller was found through the session, so the instance exists here. The throw
            // limit is checked only before a new ball is picked; a throw under way runs to its
            // outcome.
            if (done() || GameSession::instance->gameStatus != Status_Normal)
                return;
            if (cooldown_ > 0) {
                --cooldown_;
                return;
            }
            engine::GameObject* ball = chooseBall();
            if (!ball)
                return;
            const glm::vec3 s = camera->worldToScreenPoint(ball->transform().position());
            finger_ = {s.x, s.y};
            input.pointerDown(finger_);
            enter(Phase::Press);
            return;
        }
        case Phase::Press: {
            engine::GameObject* held = controller->currentBall.get();
            if (held) {
                // The target x is fixed once for the whole drag, led by 1.8 s and kept inside the
                // walls. One move is enough, since the finger then stays put while the ball
                // catches up.
                dragX_ = std::clamp(predictRingX(kDragLead), -kDragLimit, kDragLimit);
                finger_ = screenFor({dragX_, controller->selectBallPosY});
                input.pointerMove(finger_);
                enter(Phase::Drag);
            } else if (phaseFrames_ > kPressFrames) {
                input.pointerUp(finger_);  // pressed beside the ball: let go and look again
                cooldown_ = 3;
                enter(Phase::Choose);
            }
            return;
        }
        case Phase::Drag: {
            engine::GameObject* held = controller->currentBall.get();
            if (!held) {
                input.pointerUp(finger_);
                enter(Phase::Choose);
                return;
            }
            if (std::abs(held->transform().position().x - dragX_) > kDragTolerance &&
                phaseFrames_ < kDragFrames)
                return;
            const glm::vec3 ball = held->transform().position();
            swipe_ = fixedSwipe ? *fixedSwipe : plannedSwipe(ball);
            if (!fixedSwipe) {
                // The errors are given in pixels but the swipe is in world units: at 100 pixels
                // per unit, a deviation of 25 pixels is 0.25 units. A fixed swipe gets no error,
                // so measurements can be repeated.
                const float pixelsPerUnit =
                    std::abs(screenFor({ball.x + 1.0f, ball.y}).x - screenFor({ball.x, ball.y}).x);
                std::normal_distribution<float> side(0.0f, sideNoisePx);
                std::normal_distribution<float> length(0.0f, lengthNoisePx);
                swipe_.x += side(random_) / pixelsPerUnit;
                swipe_.y += length(random_) / pixelsPerUnit;
            }
            // The fall through to Swipe makes the first swipe move in this same frame.
            swipeFrame_ = 0;
            enter(Phase::Swipe);
            [[fallthrough]];
        }
        case Phase::Swipe: {
            engine::GameObject* held = controller->currentBall.get();
            if (!held) {
                enter(Phase::Choose);
                return;
            }
            const glm::vec3 ball = held->transform().position();
            ++swipeFrame_;
            if (swipeFrame_ <= kSwipeFrames) {
                // The finger leaves the hold band at once, so the ball stays put.
                const float f = static_cast<float>(swipeFrame_) / (kSwipeFrames + 1);
                glm::vec2 at = glm::vec2(ball.x, ball.y) + swipe_ * f;
                at.y = std::max(at.y, ball.y + kAboveHoldBand);
                finger_ = screenFor(at);
                input.pointerMove(finger_);
                return;
            }
            // The finger moves to the full end of the swipe before it lifts, both in one frame.
            finger_ = screenFor(glm::vec2(ball.x, ball.y) + swipe_);
            input.pointerMove(finger_);
            input.pointerUp(finger_);
            ++throws_;
            releasedAt_ = engine().time().time;
            enter(Phase::Flight);
            return;
        }
        case Phase::Flight: {
            // A noted outcome goes before the timeout, so a result that arrives just at the limit
            // still counts.
            if (pendingOutcome_) {
                resolve(*pendingOutcome_);
            } else if (engine().time().time - releasedAt_ > kFlightTimeout) {
                engine::logf("ShotBot: throw {} has no outcome after {} s", throws_,
                             kFlightTimeout);
                resolve("fail");
            }
            return;
        }
    }
}

}  // namespace quarzo
