#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "PowerCourtFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/TrajectoryLine.h"
#include "sim/Player.h"
#include "sim/ZavShooter.h"

namespace quarzo {
namespace {

constexpr int kReleaseFrame = 40;  // 0.8 s after the press
constexpr int kOverFrame = 54;     // "animOver": the end of "fire", 1.07 s after the press

// Frame by frame through one shot: the ball rides on the hand bone, kinematic, until the
// release event, which comes once, on the 40th frame; then it flies on its own.
TEST_F(PowerCourtFixture, TheBallRidesTheHandBoneUntilTheReleaseWhichComesOncePerClip) {
    int releases = 0;
    player().OnRelease.add([&](engine::GameObject&) { ++releases; });
    ASSERT_TRUE(runUntil([this] { return ballReady(); }, 10.0));
    engine::GameObject* ball = shooter().currentBall.get();
    engine::GameObject* hand = player().ballPoint.get();
    shooter().shootBtnClickStart();
    EXPECT_EQ(ball->parent(), hand);
    float highest = 0;
    for (int frame = 1; frame < kReleaseFrame; ++frame) {
        frames(1);
        ASSERT_EQ(ball->parent(), hand) << "frame " << frame;
        ASSERT_TRUE(body(ball).isKinematic()) << "frame " << frame;
        ASSERT_NEAR(glm::length(ball->transform().position() - hand->transform().position()), 0,
                    1e-4f);
        highest = std::max(highest, ball->transform().position().y);
    }
    EXPECT_GT(highest, 3.5f) << "the figure lifts the ball over its head";
    EXPECT_EQ(releases, 0);
    frames(1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(ball->parent(), nullptr);
    EXPECT_FALSE(body(ball).isKinematic());
    EXPECT_FALSE(zav(ball).isReady);
    EXPECT_FALSE(player().currentBall);
    EXPECT_FALSE(shooter().currentBall.get() == ball);
    frames(1);
    EXPECT_GT(body(ball).velocity().z, 2.0f) << "thrown towards the hoop";
    EXPECT_GT(body(ball).velocity().y, 5.0f);

    // The figure stays busy until the end of "fire", then stands again.
    frames(kOverFrame - kReleaseFrame - 3);
    EXPECT_TRUE(player().isShoot());
    frames(2);
    EXPECT_FALSE(player().isShoot());
    run(2.0);
    EXPECT_EQ(releases, 1) << "one release per shot";
}

struct PriorShot {
    const char* name;
    bool goaled;
    bool failed;
};

class FreshShotTest : public PowerCourtFixture, public ::testing::WithParamInterface<PriorShot> {};

// A ball that scored or failed on an earlier shot scores again when it goes in: the release
// starts a fresh shot.
TEST_P(FreshShotTest, AFullMeterShotGoesInCleanWhateverTheBallDidBefore) {
    ASSERT_TRUE(runUntil([this] { return ballReady(); }, 10.0));
    engine::GameObject* ball = shooter().currentBall.get();
    zav(ball).thrown = true;
    zav(ball).goaled = GetParam().goaled;
    zav(ball).failed = GetParam().failed;
    zav(ball).clear = false;  // a ring touch on the earlier shot
    shoot(18);
    run(3.0);
    EXPECT_EQ(events, (std::vector<std::string>{"in3"}));
}

INSTANTIATE_TEST_SUITE_P(Prior, FreshShotTest,
                         ::testing::Values(PriorShot{"NeverShot", false, false},
                                           PriorShot{"Scored", true, false},
                                           PriorShot{"Failed", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerCourtFixture, AShortShotFailsSinceTheFailRulesAreArmed) {
    engine::GameObject* ball = shoot(0);  // minPower: short of the ring
    run(4.0);
    EXPECT_TRUE(zav(ball).thrown);
    EXPECT_EQ(events, (std::vector<std::string>{"fail"}));
}

// One line object from the first frame on, moved in place while the shot charges: it starts at
// the hand's release point, reaches further as the power grows, matches the flight the ball
// then takes, and is empty once the ball has left.
TEST_F(PowerCourtFixture, TheTrajectoryIsOneLineUpdatedInPlaceThatPredictsTheFlight) {
    auto& trajectory = *engine::GameObject::find("PowerShooter")->getComponent<TrajectoryLine>();
    engine::GameObject* line = trajectory.line();
    ASSERT_NE(line, nullptr);
    const size_t lines = engine::LineRenderer::all().size();
    auto& renderer = *line->getComponent<engine::LineRenderer>();
    EXPECT_EQ(renderer.positionCount(), 0) << "hidden while nothing charges";

    std::vector<glm::vec3> predicted;
    engine::GameObject* thrownBall = nullptr;
    player().OnRelease.add([&](engine::GameObject& b) {
        predicted = renderer.positions();
        thrownBall = &b;
    });
    ASSERT_TRUE(runUntil([this] { return ballReady(); }, 10.0));
    shooter().shootBtnClickStart();
    float reach = 0;
    for (int frame = 1; frame <= 18; ++frame) {
        frames(1);
        ASSERT_GE(renderer.positionCount(), 2);
        const glm::vec3 end = renderer.positions().back();
        EXPECT_GT(end.z, reach) << "frame " << frame;
        reach = end.z;
        EXPECT_NEAR(glm::length(renderer.positions().front() - *trajectory.releasePoint()), 0,
                    1e-5f);
    }
    shooter().shootBtnClickEnd();
    ASSERT_TRUE(runUntil([&] { return thrownBall != nullptr; }, 2.0));
    EXPECT_EQ(engine::LineRenderer::all().size(), lines);
    EXPECT_EQ(trajectory.line(), line);
    EXPECT_EQ(renderer.positionCount(), 0);

    // The ball follows the drawn points step by step until it meets the ring.
    ASSERT_GT(predicted.size(), 40u);
    EXPECT_NEAR(glm::length(predicted[0] - thrownBall->transform().position()), 0, 1e-3f);
    for (size_t step = 1; step < 40; ++step) {
        frames(1);
        EXPECT_NEAR(glm::length(predicted[step] - thrownBall->transform().position()), 0, 0.02f)
            << "step " << step;
    }
}

}  // namespace
}  // namespace quarzo
