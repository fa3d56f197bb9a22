/*
 * Throws a set number of balls by holding the shoot button for random times, and records each hold
 * and the power it gave. The steps alternate between ready and holding until the shots are used
 * up, then settle while the last balls land. Two event callbacks feed the result beside the steps:
 * the player's release adds a power and a thrown ball, and the ball-in event counts the goals.
 * runPowerAutoplay() drives the frames and prints the result as one JSON line.
 */
#include "demo/PowerAutoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "scenes/PersistentSingletons.h"
#include "scenes/SceneList.h"
#include "sim/Player.h"
#include "sim/ZavBall.h"
#include "sim/ZavShooter.h"

namespace quarzo {

namespace {

// The bot aims for the full meter (0.36 s) and misses it like a person: a spread of a
// tenth of a second, never a tap shorter than a few frames, never past the release.
constexpr double kMeanHoldMs = 360;
constexpr double kHoldSpreadMs = 90;
constexpr int kShortestHoldMs = 80;
constexpr int kLongestHoldMs = 900;
// After the last release: time for the balls to go in or fail.
constexpr double kSettleSeconds = 6.0;
// Game time a run may take per shot before it gives up (a ball rolls back in about 3 s).
constexpr double kSecondsPerShot = 20.0;

}  // namespace

// Powers are cut to three decimals, so 0.98765 is written as 0.988, while hold times stay whole
// milliseconds.
std::string PowerAutoplayResult::toJson() const {
    std::vector<std::string> powers;
    for (float p : power)
        powers.push_back(fmt::format("{:.3f}", p));
    return fmt::format(R"({{"mode":"power","shots":{},"in":{},"hold_ms":[{}],"power":[{}]}})",
                       shots, in, fmt::join(holdMs, ","), fmt::join(powers, ","));
}

void PowerAutoplayDirector::awake() {
    engine::GameObject::dontDestroyOnLoad(gameObject());
    finger_.emplace(engine());
    // Balls that go in before the first recorded release are not counted, as they are not this
    // run's throws.
    ballInToken_ = ZavBall::OnBallIn.add([this](int) {
        if (!thrown_.empty())
            ++result_.in;
    });
}

void PowerAutoplayDirector::start() {
    random_.seed(seed);
}

// Both callbacks capture this, so they have to be removed before the component is gone. The player
// is held weakly because it may have been destroyed earlier.
void PowerAutoplayDirector::onDestroy() {
    ZavBall::OnBallIn.remove(ballInToken_);
    if (Player* p = watched_.get())
        p->OnRelease.remove(releaseToken_);
}

// Draws from a normal distribution, rounds, then clamps: a draw of 57.6 becomes 58 and then 80,
// while 412.4 stays at 412. Each call advances random_, so an extra call shifts the hold times of
// later shots.
int PowerAutoplayDirector::nextHoldMs() {
    std::normal_distribution<double> spread(kMeanHoldMs, kHoldSpreadMs);
    const double ms = std::round(spread(random_));
    return std::clamp(static_cast<int>(ms), kShortestHoldMs, kLongestHoldMs);
}

void PowerAutoplayDirector::enter(Step step) {
    static const char* const names[] = {"menu", "ready", "holding", "settle", "done"};
    if (step != step_)
        engine::logf("Power autoplay: {} at frame {}", names[static_cast<int>(step)],
                     engine().time().frameCount);
    step_ = step;
    stepStart_ = engine().time().unscaledTime;
}

double PowerAutoplayDirector::inStep() const {
    return engine().time().unscaledTime - stepStart_;
}

// Called on each pass with the current player, and subscribes just when that player is a different
// one from the last; without the check each pass would add another callback and record a throw
// several times.
void PowerAutoplayDirector::watch(Player& player) {
    if (watched_.get() == &player)
        return;
    watched_ = &player;
    releaseToken_ = player.OnRelease.add([this, &player](engine::GameObject& ball) {
        thrown_.emplace_back(&ball);
        const ZavShooter* shooter = ZavShooter::shooter;
        // Power is the length of the throw's force over that of the shooter's throwForce: 6
        // against 8 gives 0.75. Without a shooter, or with a zero force, 0 is recorded, which
        // keeps one entry per throw and avoids a division by zero.
        const float unit = shooter ? glm::length(shooter->throwForce) : 0.0f;
        result_.power.push_back(unit > 0 ? glm::length(player.shootForce) / unit : 0.0f);
    });
}

void PowerAutoplayDirector::update() {
    finger_->update();
    if (finger_->busy())
        return;
    ZavShooter* shooter = ZavShooter::shooter;
    engine::GameObject* figure = shooter ? shooter->player.get() : nullptr;
    Player* player = figure ? figure->getComponentInChildren<Player>(true) : nullptr;
    // Done before the steps, so the release callback is in place before the first press.
    if (player)
        watch(*player);

    switch (step_) {
        case Step::Menu:
            if (finger_->tap("PracticeButton"))
                enter(Step::Ready);
            return;
        case Step::Ready: {
            // Checked before each press, so a count of 0 goes to settling without a throw.
            if (result_.shots >= shots) {
                enter(Step::Settle);
                return;
            }
            if (!shooter || !player || !shooter->currentBall || player->isShoot())
                return;
            const std::optional<glm::vec2> at = finger_->centreOf("ShootButton");
            if (!at)
                return;
            // Drawn once the press is sure to happen, so that passes spent waiting for a ball or
            // the button use up no random numbers.
            holdMs_ = nextHoldMs();
            // Kept so that the release lands on the same point as the press.
            pressAt_ = *at;
            engine().input().pointerDown(pressAt_);
            enter(Step::Holding);
            return;
        }
        case Step::Holding:
            // Checked once a pass, so the real hold is a little longer: with frames of 20 ms, a
            // hold of 350 ends at 360. The result records the 350.
            if (inStep() * 1000.0 < holdMs_)
                return;
            engine().input().pointerUp(pressAt_);
            ++result_.shots;
            result_.holdMs.push_back(holdMs_);
            enter(Step::Ready);
            return;
        case Step::Settle: {
            // Every shot released, and every thrown ball gone in or failed (or time is up).
            const bool released = static_cast<int>(result_.power.size()) >= result_.shots;
            // A release reaches the callback separately from the pointer going up, so the run is
            // not settled until there is a power for each shot.
            bool settled = released;
            for (const auto& weak : thrown_) {
                const engine::GameObject* ball = weak.get();
                const ZavBall* rules = ball ? ball->getComponent<ZavBall>() : nullptr;
                // A ball that has been destroyed, or has no ZavBall, counts as finished and does
                // not hold up the end.
                if (rules && !rules->goaled && !rules->failed)
                    settled = false;
            }
            if (settled || inStep() > kSettleSeconds)
                enter(Step::Done);
            return;
        }
        case Step::Done:
            return;
    }
}

int runPowerAutoplay(engine::Engine& engine, int shots, std::uint32_t seed, long long frameLimit) {
    engine::Random::seed(seed);
    ensurePersistentSingletons();
    engine::GameObject& object = engine::GameObject::create("PowerAutoplayDirector");
    auto& director = object.addComponent<PowerAutoplayDirector>();
    director.shots = shots;
    director.seed = seed;
    if (!engine.scenes().loadNow(kBootScene))
        return 2;
    // Ten shots get 20 * 10 + 60 = 260 s; a count of 0 is treated as one shot and gets 80 s.
    const double limit = kSecondsPerShot * std::max(shots, 1) + 60.0;
    while (!director.done() && !engine.quitRequested() && engine.time().unscaledTime < limit &&
           (frameLimit < 0 || engine.time().frameCount < frameLimit))
        engine.frame();
    if (frameLimit >= 0 && engine.time().frameCount >= frameLimit && !director.done())
        return 0;
    if (!director.done()) {
        engine::logf("Power autoplay stopped after {:.1f} s of game time without a result",
                     engine.time().unscaledTime);
        return 1;
    }
    const std::string line = director.result().toJson();
    std::cout << line << std::endl;
    engine::logf("Power autoplay {} in {} frames ({:.1f} s of game time)", line,
                 engine.time().frameCount, engine.time().unscaledTime);
    return 0;
}

}  // namespace quarzo
