#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "PowerCourtFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "sim/Player.h"
#include "sim/PowerShotTuning.h"
#include "sim/ZavShooter.h"

namespace quarzo {
namespace {

// The release comes 0.8 s after the press: the 40th frame of 0.02 s.
constexpr int kReleaseFrame = 40;

struct PowerCase {
    int holdFrames;  // frames of 0.02 s between the press and the click
    float power;     // the power the throw leaves with
};

class PowerGrowthTest : public PowerCourtFixture,
                        public ::testing::WithParamInterface<PowerCase> {};

// The power rises from minPower to maxPower in poseTime (0.36 s) and on at that rate; the
// click freezes it, and the release throws with it.
TEST_P(PowerGrowthTest, ClickFreezesThePowerTheReleaseThrowsWith) {
    const PowerCase c = GetParam();
    glm::vec3 released{0.0f};
    int releases = 0;
    player().OnRelease.add([&](engine::GameObject&) {
        released = player().shootForce;
        ++releases;
    });
    ASSERT_TRUE(runUntil([this] { return ballReady(); }, 10.0));
    shooter().shootBtnClickStart();
    frames(c.holdFrames);
    shooter().shootBtnClickEnd();
    EXPECT_NEAR(shooter().power, c.power, 1e-4f);
    EXPECT_FALSE(shooter().shootStart);
    frames(kReleaseFrame - c.holdFrames);
    ASSERT_EQ(releases, 1);
    EXPECT_NEAR(shooter().power, c.power, 1e-4f) << "nothing grows it after the click";
    const glm::vec3 expected = shooter().throwForce * c.power;
    EXPECT_NEAR(glm::length(released - expected), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Holds, PowerGrowthTest,
                         ::testing::Values(PowerCase{0, 2.0f},    // a tap: minPower
                                           PowerCase{9, 2.4f},    // half the meter
                                           PowerCase{18, 2.8f},   // poseTime: maxPower
                                           PowerCase{36, 3.6f}),  // 0.72 s, before the release
                         [](const auto& info) {
                             return "Hold" + std::to_string(info.param.holdFrames) + "Frames";
                         });

TEST_F(PowerCourtFixture, SlidingOffTheButtonLeavesThePowerGrowingUntilTheRelease) {
    float atRelease = 0;
    player().OnRelease.add([&](engine::GameObject&) { atRelease = shooter().power; });
    ASSERT_TRUE(runUntil([this] { return ballReady(); }, 10.0));
    shooter().shootBtnClickStart();
    frames(5);
    shooter().shootBtnClickCancel();
    EXPECT_TRUE(shooter().shootStart);
    frames(kReleaseFrame - 5);
    // The figure's clip events run before the shooter's tick: 39 ticks of growth.
    EXPECT_NEAR(atRelease, 2.0f + 39 * 0.8f / 18.0f, 1e-3f);
    EXPECT_GT(atRelease, 3.6f);
    EXPECT_FALSE(shooter().shootStart) << "the release ends the charge";
}

TEST_F(PowerCourtFixture, PressingWithNoReadyBallDoesNothing) {
    // The balls are still rolling down the ramp: none has come to rest at the glass.
    ASSERT_FALSE(shooter().currentBall);
    shooter().shootBtnClickStart();
    frames(5);
    EXPECT_FALSE(shooter().shootStart);
    EXPECT_FALSE(player().isShoot());
    EXPECT_FALSE(anim().isPlaying()) << "the figure does not move";
    EXPECT_FALSE(player().currentBall);
}

TEST_F(PowerCourtFixture, APressDuringTheFiguresAnimationIsIgnored) {
    shoot(18);
    ASSERT_TRUE(runUntil([this] { return !player().currentBall; }, 2.0));
    // The next ball is taken at once: it is ready, but the figure is still in "fire".
    ASSERT_TRUE(runUntil([this] { return bool(shooter().currentBall); }, 5.0));
    ASSERT_TRUE(player().isShoot());
    engine::GameObject* next = shooter().currentBall.get();
    shooter().shootBtnClickStart();
    frames(1);
    EXPECT_FALSE(shooter().shootStart);
    EXPECT_FALSE(player().currentBall);
    EXPECT_EQ(next->parent(), nullptr) << "the ball stays where it rests";
    // Once the clip is over ("animOver") the same ball can be shot.
    ASSERT_TRUE(runUntil([this] { return !player().isShoot(); }, 2.0));
    shooter().shootBtnClickStart();
    EXPECT_TRUE(shooter().shootStart);
    EXPECT_EQ(player().currentBall.get(), next);
}

TEST_F(PowerCourtFixture, TheNextReadyBallIsHeldStillUntilItIsShot) {
    ASSERT_TRUE(runUntil([this] { return bool(shooter().currentBall); }, 10.0));
    engine::GameObject* ball = shooter().currentBall.get();
    EXPECT_TRUE(body(ball).isKinematic());
    EXPECT_TRUE(zav(ball).isReady);
    const glm::vec3 at = ball->transform().position();
    run(1.0);
    EXPECT_EQ(shooter().currentBall.get(), ball);
    EXPECT_NEAR(glm::length(ball->transform().position() - at), 0.0f, 1e-5f);
}

TEST_F(PowerCourtFixture, BallsComeFromTheTemplateOnLayerEightAndResetReplacesThem) {
    ASSERT_EQ(shooter().balls.size(), 4u);
    for (const auto& weak : shooter().balls) {
        ASSERT_TRUE(weak);
        EXPECT_EQ(weak->layer(), 8);
        EXPECT_NE(weak->getComponent<ZavBall>(), nullptr);
    }
    const engine::Weak<engine::GameObject> first = shooter().balls.front();
    shooter().resetBalls();
    ASSERT_EQ(shooter().balls.size(), 4u);
    // Spawned in a row along x, from -0.47 in steps of 0.44, above the ramp.
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec3 p = shooter().balls[i]->transform().position();
        EXPECT_NEAR(glm::length(p - glm::vec3(-0.47f + 0.44f * static_cast<float>(i), 2.4f, 1.22f)),
                    0, 1e-5f);
    }
    frames(1);
    EXPECT_FALSE(first) << "the old balls are destroyed";
}

TEST_F(PowerCourtFixture, EachShotBallJoinsTheNetsCollidersOnce) {
    engine::Cloth* net = shooter().net.get();
    ASSERT_NE(net, nullptr);
    EXPECT_TRUE(net->sphereColliders().empty());
    engine::GameObject* ball = shoot(18);
    ASSERT_EQ(net->sphereColliders().size(), 10u) << "the whole slot array is handed over";
    EXPECT_EQ(net->sphereColliders()[0].first.get(), ball->getComponent<engine::SphereCollider>());
    EXPECT_FALSE(net->sphereColliders()[1].first);
}

}  // namespace
}  // namespace quarzo
