#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/SceneList.h"
#include "sim/Player.h"
#include "sim/ZavBall.h"
#include "sim/ZavShooter.h"

// The real power court with real Bullet on a manual clock of 0.02 s frames (one physics step
// each). Records the balls' outcomes in order as "in3", "in2", "fail".
class PowerCourtFixture : public ::testing::Test {
  public:
    static constexpr double kFrame = 0.02;

    PowerCourtFixture() {
        engine::PhysicsWorld::install(engine);
        engine::Random::seed(1);
        tokens_[0] = quarzo::ZavBall::OnBallIn.add(
            [this](int score) { events.push_back(score == 3 ? "in3" : "in2"); });
        tokens_[1] = quarzo::ZavBall::OnFail.add([this] { events.push_back("fail"); });
        quarzo::registerGameScenes();
        engine.scenes().loadNow("PowerCourt");
        frames(1);  // the shooter takes its place on its first frame
    }
    ~PowerCourtFixture() override {
        quarzo::ZavBall::OnBallIn.remove(tokens_[0]);
        quarzo::ZavBall::OnFail.remove(tokens_[1]);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.manualClock()->advance(kFrame);
            engine.frame();
        }
    }
    void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Runs frames until `done` holds, at most `seconds`; false when it never did.
    template <typename Pred>
    bool runUntil(Pred done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }

    quarzo::ZavShooter& shooter() const { return *quarzo::ZavShooter::shooter; }
    quarzo::Player& player() const {
        return *shooter().player->getComponentInChildren<quarzo::Player>(true);
    }
    engine::Animation& anim() const { return *player().anim; }
    bool ballReady() const { return shooter().currentBall && !player().isShoot(); }
    // Waits for a ready ball, presses, holds `holdFrames` frames and clicks the button.
    engine::GameObject* shoot(int holdFrames) {
        EXPECT_TRUE(runUntil([this] { return ballReady(); }, 10.0));
        engine::GameObject* ball = shooter().currentBall.get();
        shooter().shootBtnClickStart();
        frames(holdFrames);
        shooter().shootBtnClickEnd();
        return ball;
    }
    static quarzo::ZavBall& zav(engine::GameObject* ball) {
        return *ball->getComponent<quarzo::ZavBall>();
    }
    static engine::Rigidbody& body(engine::GameObject* ball) {
        return *ball->getComponent<engine::Rigidbody>();
    }

    engine::Engine engine;
    std::vector<std::string> events;

  private:
    int tokens_[2] = {0, 0};
};
