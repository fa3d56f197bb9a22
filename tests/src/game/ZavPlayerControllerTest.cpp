/*
 * Plays finger gestures through the engine's pointer input and checks which ball is picked up, how
 * it is held and what force a release gives it. A test turns a world position into a screen point,
 * queues pointer events there and runs frames so that the game acts on them; the results are then
 * read from swipeInput(), game(), the ball's body and the recorded events. Picking must come
 * before releasing, since the release point is measured from the held ball.
 */
#include "game/CourtFixture.h"

using namespace quarzo;

namespace {

class ZavPlayerControllerTest : public CourtFixture {
  public:
    void SetUp() override {
        run(3);  // the rack rests against the glass
        // Cleared after the rack has settled, so a later check on the list covers the test's own
        // throws only.
        events.clear();
    }
    engine::Input& input() { return engine.input(); }
    // Presses on the front-centre ball and lets the pick-up happen.
    engine::GameObject* pickCentreBall() {
        // The ball with the smallest |x| + z wins, so one at x 0.1, z 0.5 beats one at x 0.4, z
        // 0.3 (0.6 against 0.7). The return value is what the game picked, not this target, and is
        // null when nothing was picked; callers assert on it before use.
        engine::GameObject* target = nullptr;
        for (engine::GameObject* b : balls())
            if (!target ||
                std::abs(b->transform().position().x) + b->transform().position().z <
                    std::abs(target->transform().position().x) + target->transform().position().z)
                target = b;
        input().pointerDown(screenOf(target->transform().position()));
        frames(1);
        return swipeInput().currentBall.get();
    }
    // Releases the finger at the depth-plane point `d` away from the held ball, in one frame.
    void releaseAt(engine::GameObject* ball, glm::vec2 d) {
        const glm::vec3 p = ball->transform().position();
        const glm::vec2 at = screenOnDepthPlane(glm::vec2(p.x, p.y) + d);
        // Move and lift are queued before the same frame, so the game sees the whole swipe at once
        // and the held ball has no frame in which to follow the finger first.
        input().pointerMove(at);
        input().pointerUp(at);
        frames(1);
    }
};

TEST_F(ZavPlayerControllerTest, PressOnEmptyCourtThrowsNothing) {
    input().pointerDown({360, 1250});  // the sky above the hoop
    frames(2);
    EXPECT_TRUE(swipeInput().isPressed);
    EXPECT_FALSE(swipeInput().currentBall);
    input().pointerUp({360, 1000});
    frames(1);
    EXPECT_FALSE(swipeInput().isPressed);
    EXPECT_EQ(game().shootCount, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(ZavPlayerControllerTest, PickedBallIsHeldKinematicAtTheHoldHeightAndFollowsNearIt) {
    engine::GameObject* ball = pickCentreBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(body(ball).isKinematic());
    EXPECT_FLOAT_EQ(ball->transform().position().y, swipeInput().selectBallPosY);
    // Sideways within the hold band it follows; the wall clamp stops it at -0.7.
    input().pointerMove(screenOnDepthPlane({-3.0f, 2.3f}));
    // The finger asks for x -3.0; two seconds give the ball time to reach the clamp.
    run(2);
    EXPECT_NEAR(ball->transform().position().x, -0.7f, 1e-3f);
    // A finger that rose out of the band leaves the ball where it is.
    input().pointerMove(screenOnDepthPlane({0.5f, 2.7f}));
    run(1);
    EXPECT_NEAR(ball->transform().position().x, -0.7f, 1e-3f);
    EXPECT_EQ(game().shootCount, 0);
}

TEST_F(ZavPlayerControllerTest, ReleaseGivesTheForceOfTheSwipe) {
    struct Case {
        glm::vec2 d;
        glm::vec3 force;
    };
    const float z = swipeInput().speedZ;
    // Expected x is the sideways distance unchanged and z is constant. The y values fit 7.5 + 1.7
    // * min(|dy|, 1): a dy of 0.5 gives 7.5 + 0.85 = 8.35, and a dy of 2 is capped at 1 and gives
    // 9.2.
    const Case cases[] = {
        {{0, 0}, {0, 7.5f, z}},
        {{-1, 2}, {-1, 9.2f, z}},
        {{3, 0.5f}, {3, 8.35f, z}},
        {{0.2f, -0.5f}, {0.2f, 8.35f, z}},  // a downward swipe counts by its length
    };
    int thrown = 0;
    for (const Case& c : cases) {
        run(2.5);  // a ball is back in front
        engine::GameObject* ball = pickCentreBall();
        ASSERT_NE(ball, nullptr);
        releaseAt(ball, c.d);
        ++thrown;
        const glm::vec3 f = swipeInput().force;
        EXPECT_NEAR(f.x, c.force.x, 1e-3f);
        EXPECT_NEAR(f.y, c.force.y, 1e-3f);
        EXPECT_FLOAT_EQ(f.z, c.force.z);
        EXPECT_FALSE(body(ball).isKinematic());
        EXPECT_TRUE(zav(ball).isShooting);
        EXPECT_FALSE(swipeInput().currentBall);
        EXPECT_EQ(game().shootCount, thrown);
    }
}

TEST_F(ZavPlayerControllerTest, PressOnAFlyingBallDoesNotPickIt) {
    engine::GameObject* ball = pickCentreBall();
    ASSERT_NE(ball, nullptr);
    releaseAt(ball, {0, 0.55f});
    run(0.3);
    ASSERT_TRUE(zav(ball).isShooting);
    // The ball still counts as shooting 0.3 s after the throw, and that must block the press;
    // otherwise the lift 200 pixels away would add a second shot.
    input().pointerDown(screenOf(ball->transform().position()));
    frames(1);
    EXPECT_FALSE(swipeInput().currentBall);
    input().pointerUp(screenOf(ball->transform().position()) + glm::vec2(0, 200));
    frames(1);
    EXPECT_EQ(game().shootCount, 1);
}

TEST_F(ZavPlayerControllerTest, ReleaseWhilePausedIsNotSeenAndTheNextReleaseThrows) {
    engine::GameObject* ball = pickCentreBall();
    ASSERT_NE(ball, nullptr);
    for (GameStatus status : {Status_Pause, Status_CountDown, Status_End}) {
        game().gameStatus = status;
        releaseAt(ball, {0, 0.55f});
        run(0.5);
        EXPECT_TRUE(swipeInput().isPressed);
        EXPECT_EQ(swipeInput().currentBall.get(), ball);
        EXPECT_TRUE(body(ball).isKinematic());
        EXPECT_EQ(game().shootCount, 0);
        game().gameStatus = Status_Normal;
        run(0.5);
        EXPECT_EQ(swipeInput().currentBall.get(), ball);  // still held: the release was missed
        // The finger is already up, so a new press is needed before the next round has anything to
        // release.
        input().pointerDown(screenOf(ball->transform().position()));
        frames(1);
        game().gameStatus = status;
    }
    game().gameStatus = Status_Normal;
    releaseAt(ball, {0, 0.55f});
    EXPECT_EQ(game().shootCount, 1);
    EXPECT_FALSE(body(ball).isKinematic());
}

TEST_F(ZavPlayerControllerTest, SecondPointerNeitherPicksNorThrows) {
    engine::GameObject* held = pickCentreBall();
    ASSERT_NE(held, nullptr);
    engine::GameObject* other = nullptr;
    for (engine::GameObject* b : balls())
        if (b != held)
            other = b;
    const glm::vec2 onOther = screenOf(other->transform().position());
    input().pointerDown(onOther, 1);
    frames(1);
    input().pointerUp(onOther + glm::vec2(0, 300), 1);
    frames(1);
    EXPECT_EQ(swipeInput().currentBall.get(), held);
    EXPECT_FALSE(body(other).isKinematic());
    EXPECT_EQ(game().shootCount, 0);
}

}  // namespace
