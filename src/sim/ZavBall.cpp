/*
 * Judges one throw at a time from what the ball touches: shoot() and SetThrown() clear the flags,
 * the two hoop triggers and the court's colliders set them, and SetBallIn() or SetFailed()
 * announces the outcome. failed and goaled act as a latch, so once either is set the later
 * contacts of that throw report no further result. The latch holds until the next throw,
 * ResetBall() or the end of FadeOut() clears it.
 */
#include "sim/ZavBall.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace quarzo {

ZavBallEvent<> ZavBall::OnThrow;
ZavBallEvent<float, float, bool, bool, bool> ZavBall::OnGoal;
ZavBallEvent<> ZavBall::OnFail;
ZavBallEvent<int> ZavBall::OnBallIn;

namespace {

// A shot that climbs past this height while rising faster than kSpecialRise is "special".
constexpr float kSpecialHeight = 10.0f;
constexpr float kSpecialRise = 10.0f;
constexpr float kSpecialMaxSideways = 20.0f;
// The play-zone fail rule: slow (vertical speed below this) and this far below the ring.
constexpr float kSlowVerticalSpeed = 3.0f;
constexpr float kBelowRing = 2.0f;

}  // namespace

void ZavBall::awake() {
    ring = engine::GameObject::findWithTag("ring");
    thisRigidbody = getComponent<engine::Rigidbody>();
}

void ZavBall::onEnable() {
    const glm::vec3 position = transform().position();
    if (engine::GameObject* r = ring.get())
        distance = glm::length(position - r->transform().position());
    maxHeight = position.y;
}

void ZavBall::update() {
    // A body at rest brings no further contact that could end the shot, so a thrown ball that
    // falls asleep is failed here; after a goal SetFailed() ignores it.
    if (thisRigidbody && thisRigidbody->isSleeping() && thrown && !failed)
        SetFailed();
    const float y = transform().position().y;
    // Half the height is compared and stored: a ball enabled at 2 moves the mark only above 4, and
    // a climb to 6 leaves 3.
    if (y * 0.5f > maxHeight)
        maxHeight = y * 0.5f;
    if (thisRigidbody && y > kSpecialHeight) {
        const glm::vec3 v = thisRigidbody->velocity();
        if (v.y > kSpecialRise && std::abs(v.x) < kSpecialMaxSideways && !special && !floored)
            special = true;
    }
}

void ZavBall::onTriggerEnter(engine::Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name == "trigger1") {
        // A ball coming up from below meets trigger2 first; passed2 then keeps trigger1 from
        // arming the score, and stays set until the flags are cleared, so falling back through
        // does not count either.
        if (!passed2)
            passed1 = true;
    } else if (name == "trigger2") {
        const bool fromAbove = passed1;
        passed2 = true;
        if (fromAbove)
            OnContact.raise(BallContact::Net);
    }
    if (other.gameObject().compareTag("deadZone"))
        FailShotInFlight();
}

void ZavBall::onTriggerStay(engine::Collider& other) {
    if (other.gameObject().name() != "PlayZone" || !thrown || goaled)
        return;
    const float ringHeight = ring ? ring->transform().position().y : 0.0f;
    const float vy = thisRigidbody ? thisRigidbody->velocity().y : 0.0f;
    // Slow includes the top of an arc: with the ring at 3, a shot that peaks below 1 inside the
    // zone fails there. passed2 spares a ball that has already reached trigger2.
    if (std::abs(vy) < kSlowVerticalSpeed && transform().position().y < ringHeight - kBelowRing &&
        !passed2)
        FailShotInFlight();
}

void ZavBall::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().name() != "trigger2" || !passed1)
        return;
    passed1 = false;
    passed2 = false;
    if (clear) {
        SetBallIn(3);
    } else {
        SetBallIn(2);
        clear = true;
    }
}

void ZavBall::onCollisionEnter(engine::Collision& collision) {
    const engine::GameObject& other = *collision.gameObject;
    if (other.compareTag("ring")) {
        clear = false;
        OnContact.raise(BallContact::Ring);
    } else if (other.compareTag("floor")) {
        isShooting = false;
        // The first bounce only costs the shot its special mark, and it may still go in; the
        // second one fails it.
        if (floored) {
            FailShotInFlight();
        } else {
            special = false;
            floored = true;
        }
        OnContact.raise(BallContact::Floor);
    } else if (other.compareTag("board")) {
        OnContact.raise(BallContact::Board);
    } else if (other.compareTag("pole")) {
        OnContact.raise(BallContact::Pole);
    } else if (other.compareTag("net")) {
        OnContact.raise(BallContact::Net);
    }
}

void ZavBall::onCollisionStay(engine::Collision& collision) {
    if (collision.gameObject->name() == "wall_front")
        isReady = true;
}

void ZavBall::shoot() {
    isShooting = true;
    // Listeners of this contact still see the flags of the previous shot; those of OnThrow see
    // them cleared.
    OnContact.raise(BallContact::Throw);
    SetThrown();
}

void ZavBall::SetThrown() {
    thrown = true;
    goaled = special = floored = passed1 = passed2 = failed = false;
    // Every throw starts clean: a ring touch of an earlier shot must not cost this one a point.
    clear = true;
    OnThrow.raise();
}

void ZavBall::SetFailed() {
    if (failed || goaled)
        return;
    failed = true;
    OnFail.raise();
}

void ZavBall::SetBallIn(int score) {
    if (failed || goaled)
        return;
    goaled = true;
    OnBallIn.raise(score);
}

void ZavBall::SetGoaled() {
    if (goaled || failed)
        return;
    goaled = true;
    OnGoal.raise(distance, maxHeight, floored, clear, special);
}

void ZavBall::FailShotInFlight() {
    // A rack ball that was never thrown bounces at the start of a game: that is no miss.
    if (thrown)
        SetFailed();
}

void ZavBall::ResetBall() {
    col.a = 1.0f;
    thrown = floored = passed1 = passed2 = failed = goaled = special = false;
    clear = true;
    delayTimer = 0;
}

void ZavBall::FadeOut() {
    delayTimer += engine::time().deltaTime;
    if (delayTimer <= 1.0f)
        return;
    // A fixed step per call, not per second: about 100 calls from opaque to gone, some 1.7 s at 60
    // calls a second, after the first second's wait.
    col.a -= 0.01f;
    if (col.a > 0)
        return;
    special = failed = goaled = thrown = floored = passed1 = passed2 = false;
    clear = true;
    delayTimer = 0;
    col.a = 1.0f;
    gameObject().setActive(false);
}

}  // namespace quarzo
