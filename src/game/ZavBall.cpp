/*
 * Follows one ball from throw to outcome and tells the rest of the game through static events
 * shared by all balls. A throw runs through SetThrown, which clears the flags; the trigger and
 * collision callbacks then gather what happens on the way (floor, ring, the two hoop triggers). A
 * throw ends as either goaled or failed: whichever flag is set first blocks the other until
 * SetThrown, ResetBall or the end of FadeOut clears both. Sounds are a side effect of the same
 * callbacks and change no outcome.
 */
#include "game/ZavBall.h"

#include <algorithm>

#include "audio/ZavSoundController.h"
#include "config/ZavGameConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace quarzo {

ZavBallEvent<> ZavBall::OnThrow;
ZavBallEvent<float, float, bool, bool, bool> ZavBall::OnGoal;
ZavBallEvent<> ZavBall::OnFail;
ZavBallEvent<int> ZavBall::OnBallIn;

namespace {

// Above this speed the contact sound no longer gets louder or lower.
constexpr float kSoundSpeedLimit = 15.0f;
// A shot that climbs past this height while rising faster than kSpecialRise is "special".
constexpr float kSpecialHeight = 10.0f;
constexpr float kSpecialRise = 10.0f;
constexpr float kSpecialMaxSideways = 20.0f;
// The play-zone fail rule: slow (vertical speed below this) and this far below the ring.
constexpr float kSlowVerticalSpeed = 3.0f;
constexpr float kBelowRing = 2.0f;

}  // namespace

void ZavBall::awake() {
    if (auto* renderer = getComponent<engine::MeshRenderer>();
        renderer && renderer->sharedMaterial())
        col = renderer->sharedMaterial()->color;
    ring = engine::GameObject::findWithTag("ring");
    audioSource = getComponent<engine::AudioSource>();
    thisRigidbody = getComponent<engine::Rigidbody>();
}

void ZavBall::onEnable() {
    // The throw distance is measured where the ball stands when it is enabled, not where it is
    // released. Without a ring the previous distance stays.
    const glm::vec3 position = transform().position();
    if (engine::GameObject* r = ring.get())
        distance = glm::length(position - r->transform().position());
    maxHeight = position.y;
}

void ZavBall::start() {
    auto* renderer = getComponent<engine::MeshRenderer>();
    if (!renderer || !ZavGameConfig::instance)
        return;
    if (auto material = ZavGameConfig::instance->GetBallMaterial())
        renderer->setMaterial(material);
}

void ZavBall::update() {
    // A body gone to sleep means the ball has come to rest, so a throw still open is a miss.
    // SetFailed ignores it when the ball has already gone in.
    if (thisRigidbody && thisRigidbody->isSleeping() && thrown && !failed)
        SetFailed();
    const float y = transform().position().y;
    // Half the height is compared and stored: a ball enabled at height 2 keeps 2 until it climbs
    // past 4, and a peak of 9 leaves 4.5.
    if (y * 0.5f > maxHeight)
        maxHeight = y * 0.5f;
    if (thisRigidbody && y > kSpecialHeight) {
        const glm::vec3 v = thisRigidbody->velocity();
        // Only a ball that has not yet touched the floor can become special; once set, the flag
        // survives the fall and is lost at the first floor contact.
        if (v.y > kSpecialRise && std::abs(v.x) < kSpecialMaxSideways && !special && !floored)
            special = true;
    }
}

void ZavBall::onTriggerEnter(engine::Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name == "trigger1") {
        // trigger1 counts only before trigger2. A ball that comes up through trigger2 first sets
        // passed2, so passed1 can no longer be set and falling back through does not score in that
        // throw.
        if (!passed2)
            passed1 = true;
    } else if (name == "trigger2") {
        const bool fromAbove = passed1;
        passed2 = true;
        if (fromAbove && ZavSoundController::instance)
            PlayRandomClip(ZavSoundController::instance->ballImpactNet);
    }
    if (other.gameObject().compareTag("deadZone"))
        FailShotInFlight();
}

void ZavBall::onTriggerStay(engine::Collider& other) {
    if (other.gameObject().name() != "PlayZone" || !thrown || goaled)
        return;
    const float ringHeight = ring ? ring->transform().position().y : 0.0f;
    const float vy = thisRigidbody ? thisRigidbody->velocity().y : 0.0f;
    // With the ring at height 3, a ball below 1 that moves up or down slower than 3 is a miss. The
    // height test spares a ball that is slow at the top of its arc, and passed2 spares one that
    // has reached trigger2.
    if (std::abs(vy) < kSlowVerticalSpeed && transform().position().y < ringHeight - kBelowRing &&
        !passed2)
        FailShotInFlight();
}

void ZavBall::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().name() != "trigger2" || !passed1)
        return;
    // Both marks are cleared before scoring, so another basket needs the full trigger1, trigger2
    // order again; SetBallIn still lets just the first one of a throw count.
    passed1 = false;
    passed2 = false;
    // Three points without a ring touch, two with one. Board and pole hits leave clear alone, so a
    // bank shot that misses the ring is still worth 3.
    if (clear) {
        SetBallIn(3);
    } else {
        SetBallIn(2);
        clear = true;
    }
}

void ZavBall::onCollisionEnter(engine::Collision& collision) {
    const engine::GameObject& other = *collision.gameObject;
    ZavSoundController* sounds = ZavSoundController::instance;
    if (other.compareTag("ring")) {
        clear = false;
        if (sounds)
            PlayRandomClip(sounds->ballImpactRing);
    } else if (other.compareTag("floor")) {
        isShooting = false;
        // The first bounce keeps the throw alive, at the price of special; the second ends it. An
        // unthrown ball also gets floored set here, which SetThrown wipes before it matters.
        if (floored) {
            FailShotInFlight();
        } else {
            special = false;
            floored = true;
        }
        if (sounds)
            PlayRandomClip(sounds->ballImpactFloor);
    } else if (other.compareTag("board")) {
        if (sounds)
            PlayRandomClip(sounds->ballImpactSheet);
    } else if (other.compareTag("pole")) {
        if (sounds)
            PlayRandomClip(sounds->ballImpactPole);
    } else if (other.compareTag("net")) {
        if (sounds)
            PlayRandomClip(sounds->ballImpactNet);
    }
}

void ZavBall::onCollisionStay(engine::Collision& collision) {
    if (collision.gameObject->name() == "wall_front")
        isReady = true;
}

void ZavBall::shoot() {
    isShooting = true;
    CheckAudioStatus();
    ZavSoundController* sounds = ZavSoundController::instance;
    // Index 1 is played, hence the check for at least two clips.
    if (audioSource && sounds && sounds->ballWoofs.size() >= 2)
        audioSource->playOneShot(sounds->ballWoofs[1], 1.0f);
    SetThrown();
}

void ZavBall::SetThrown() {
    thrown = true;
    goaled = special = floored = passed1 = passed2 = failed = false;
    // Every throw starts clean: a ring touch of an earlier shot must not cost this one a point.
    clear = true;
    // Raised last, so listeners find the flags already reset for the new throw.
    OnThrow.raise();
}

void ZavBall::SetFailed() {
    if (failed || goaled)
        return;
    // The flag is set before the event goes out, so a listener that calls back into the ball
    // cannot end the same throw twice. SetBallIn and SetGoaled keep the same order.
    failed = true;
    OnFail.raise();
}

void ZavBall::SetBallIn(int score) {
    if (failed || goaled)
        return;
    goaled = true;
    OnBallIn.raise(score);
}

// Shares goaled with SetBallIn, so a throw raises OnGoal or OnBallIn, not both.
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

// Does one step per call: nothing until more than a second of deltaTime has added up, then 0.01 of
// alpha each time. The fade thus takes about 100 calls, whatever the frame time.
void ZavBall::FadeOut() {
    delayTimer += engine::time().deltaTime;
    if (delayTimer <= 1.0f)
        return;
    col.a -= 0.01f;
    if (auto* renderer = getComponent<engine::MeshRenderer>())
        renderer->material().color = col;
    if (col.a > 0)
        return;
    // State is restored before the object is switched off, so the ball counts as unthrown when it
    // is enabled again.
    special = failed = goaled = thrown = floored = passed1 = passed2 = false;
    clear = true;
    delayTimer = 0;
    col.a = 1.0f;
    gameObject().setActive(false);
}

void ZavBall::CheckAudioStatus() {
    if (audioSource)
        audioSource->setVolume(ZavGameConfig::IsAudioOn() ? 1.0f : 0.0f);
}

void ZavBall::PlayRandomClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    if (clips.empty())
        return;
    CheckAudioStatus();
    if (!audioSource)
        return;
    // Faster hits sound lower and louder. At speed 0 the pitch is 1.15 and the volume 0; at 5 they
    // are 1.05 and 1.25; from 15 on they stay at 0.85 and 3.75.
    const float speed = std::clamp(thisRigidbody ? glm::length(thisRigidbody->velocity()) : 0.0f,
                                   0.0f, kSoundSpeedLimit);
    audioSource->setPitch(1.15f - speed / 50.0f);
    const auto& clip =
        clips[static_cast<size_t>(engine::Random::rangeInt(0, static_cast<int>(clips.size())))];
    audioSource->playOneShot(clip, speed * 0.25f);
}

}  // namespace quarzo
