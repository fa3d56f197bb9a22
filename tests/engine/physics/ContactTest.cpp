#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, TriggerReportsEnterStayExitToBothObjectsByName) {
    GameObject& zone = box("zone", {0, 5, 0}, {2, 1, 2}, true);
    GameObject& b = ball("ball", {0, 7, 0});
    auto& ballLog = b.addComponent<ContactLog>();
    auto& zoneLog = zone.addComponent<ContactLog>();
    steps(100);
    EXPECT_EQ(ballLog.count("triggerEnter zone"), 1);
    EXPECT_EQ(ballLog.count("triggerExit zone"), 1);
    EXPECT_GE(ballLog.count("triggerStay zone"), 1);
    EXPECT_EQ(zoneLog.count("triggerEnter ball"), 1);
    EXPECT_EQ(zoneLog.count("triggerExit ball"), 1);
    EXPECT_EQ(ballLog.lines.front(), "triggerEnter zone");
    EXPECT_EQ(ballLog.lines.back(), "triggerExit zone");
    // A trigger never pushes: the ball fell freely through it.
    EXPECT_LT(b.transform().position().y, 0.0f);
}

struct CollisionProbe : Component {
    Collision first;
    int enters = 0, stays = 0, exits = 0;
    void onCollisionEnter(Collision& c) override {
        if (enters++ == 0)
            first = c;
    }
    void onCollisionStay(Collision&) override { ++stays; }
    void onCollisionExit(Collision&) override { ++exits; }
};

TEST_F(ContactTest, CollisionNamesTheOtherObjectItsTagAndBody) {
    GameObject& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.setTag("floor");
    GameObject& b = ball("ball", {0, 1, 0});
    b.setTag("Basketball");
    auto& onBall = b.addComponent<CollisionProbe>();
    auto& onFloor = floor.addComponent<CollisionProbe>();
    steps(60);
    ASSERT_GE(onBall.enters, 1);
    EXPECT_EQ(onBall.first.gameObject, &floor);
    EXPECT_EQ(onBall.first.collider->tag(), "floor");
    EXPECT_EQ(onBall.first.rigidbody, nullptr);
    EXPECT_EQ(onBall.first.thisCollider, b.getComponent<SphereCollider>());
    EXPECT_GT(onBall.first.impulse, 0.0f);
    ASSERT_FALSE(onBall.first.contacts.empty());
    EXPECT_GT(onBall.first.contacts[0].normal.y, 0.99f);  // from the floor towards the ball
    EXPECT_LT(onBall.first.relativeVelocity.y, 0.0f);
    EXPECT_GT(onBall.stays, 10);  // resting on it
    ASSERT_GE(onFloor.enters, 1);
    EXPECT_EQ(onFloor.first.gameObject, &b);
    EXPECT_EQ(onFloor.first.rigidbody, b.getComponent<Rigidbody>());
    EXPECT_LT(onFloor.first.contacts[0].normal.y, -0.99f);
}

TEST_F(ContactTest, ColliderWithoutResponseIsHeardButNeverSlowsTheBody) {
    GameObject& net = box("net", {0, 5, 0}, {2, 0.2f, 2});
    net.getComponent<BoxCollider>()->contactResponse = false;
    GameObject& b = ball("ball", {0, 7, 0});
    GameObject& twin = ball("twin", {5, 7, 0});  // falls through empty air beside it
    auto& log = b.addComponent<ContactLog>();
    steps(60);
    EXPECT_EQ(log.count("collisionEnter net"), 1);
    EXPECT_EQ(log.count("collisionExit net"), 1);
    EXPECT_FLOAT_EQ(b.getComponent<Rigidbody>()->velocity().y,
                    twin.getComponent<Rigidbody>()->velocity().y);
}

struct DeactivateOnContact : Component {
    int calls = 0;
    void onCollisionEnter(Collision& c) override {
        ++calls;
        c.gameObject->setActive(false);
    }
};

TEST_F(ContactTest, DeactivatingTheOtherObjectInACallbackEndsItsContactsQuietly) {
    // The floor is older, so its side of a contact is called first.
    GameObject& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& killer = floor.addComponent<DeactivateOnContact>();
    GameObject& b = ball("ball", {0, 0.5f, 0});
    auto& ballLog = b.addComponent<ContactLog>();
    steps(30);
    EXPECT_EQ(killer.calls, 1);
    EXPECT_TRUE(ballLog.lines.empty());  // the ball's own call of that contact is dropped
    EXPECT_FALSE(b.activeSelf());
    EXPECT_EQ(world.objectCount(), 1);
    b.setActive(true);  // back in the world where it was
    steps(1);
    EXPECT_EQ(killer.calls, 2);
}

TEST_F(ContactTest, DestroyedBodyGetsNoExitAndLeavesNoDanglingContact) {
    GameObject& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& floorLog = floor.addComponent<ContactLog>();
    GameObject& b = ball("ball", {0, 0.3f, 0});
    steps(10);
    EXPECT_GE(floorLog.count("collisionEnter ball"), 1);
    GameObject::destroy(&b);
    steps(10);
    EXPECT_EQ(floorLog.count("collisionExit ball"), 0);
    EXPECT_EQ(world.objectCount(), 1);
}

TEST_F(ContactTest, StaticColliderFollowsItsMovingParent) {
    GameObject& mount = GameObject::create("mount");
    GameObject& shelf = GameObject::create("shelf", &mount);
    shelf.transform().setLocalPosition({0, 2, 0});
    shelf.addComponent<BoxCollider>().size = {1, 0.2f, 1};
    steps(1);
    mount.transform().setPosition({3, 0, 0});
    GameObject& b = ball("ball", {3, 4, 0});
    steps(100);
    EXPECT_NEAR(b.transform().position().y, 2.1f + 0.25f, 0.02f);  // resting on the moved shelf
}

TEST_F(ContactTest, KinematicSwitchEndsContactsWithAnExit) {
    GameObject& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& b = ball("ball", {0, 0.3f, 0});
    auto& log = b.addComponent<ContactLog>();
    steps(10);
    b.getComponent<Rigidbody>()->setKinematic(true);
    steps(2);
    EXPECT_EQ(log.count("collisionExit floor"), 1);
    (void)floor;
}

// A ball coasting through a large trigger box, straight or past a turned box, near a face or
// through the middle: touching from the step its sphere reaches the box to the step it leaves,
// with a stay on every step between and the ball's speed untouched.
TEST_F(ContactTest, BallCrossingALargeTriggerTouchesItWithoutAGap) {
    struct Case {
        const char* name;
        float turnDegrees;     // the box turned about the vertical
        float offsetZ;         // the ball's path beside the box's centre
        float touchingLength;  // length of the path with the sphere inside the box
    };
    constexpr float kHalf = 2.0f, kRadius = 0.25f;
    const float turned = 35.0f * static_cast<float>(M_PI) / 180.0f;
    const Case cases[] = {
        {"through the middle", 0, 0, 2 * (kHalf + kRadius)},
        {"along a face, inside", 0, kHalf - 0.1f, 2 * (kHalf + kRadius)},
        {"deep, off the middle", 0, 1.0f, 2 * (kHalf + kRadius)},
        {"past a turned box", 35, 0, 2 * (kHalf + kRadius) / std::cos(turned)},
    };
    constexpr float kSpeed = 2.0f, kStep = 0.02f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& zone = box("zone", {0, 3, 0}, {2 * kHalf, 2 * kHalf, 2 * kHalf}, true);
        zone.transform().setRotation(quatFromEulerDegrees({0, c.turnDegrees, 0}));
        GameObject& b = ball("ball", {-6, 3, c.offsetZ}, kRadius);
        auto* body = b.getComponent<Rigidbody>();
        body->setUseGravity(false);
        body->setVelocity({kSpeed, 0, 0});
        auto& log = b.addComponent<ContactLog>();
        steps(300);
        ASSERT_GE(log.lines.size(), 3u);
        EXPECT_EQ(log.lines.front(), "triggerEnter zone");
        EXPECT_EQ(log.lines.back(), "triggerExit zone");
        EXPECT_EQ(log.count("triggerEnter zone"), 1);
        EXPECT_EQ(log.count("triggerExit zone"), 1);
        EXPECT_EQ(log.count("triggerStay zone") + 2, static_cast<int>(log.lines.size()));
        const float touchingSteps = c.touchingLength / (kSpeed * kStep);
        // Bullet holds a trigger contact a few centimetres past the surface as the ball leaves.
        const float touching = static_cast<float>(log.count("triggerStay zone") + 1);
        EXPECT_GE(touching, touchingSteps - 1.0f);
        EXPECT_LE(touching, touchingSteps + 5.0f);
        EXPECT_FLOAT_EQ(body->velocity().x, kSpeed);
        GameObject::destroy(&b);
        GameObject::destroy(&zone);
        steps(1);
    }
}

// A ball resting on a floor inside a trigger volume touches it on every step until it sleeps.
TEST_F(ContactTest, BallRestingInsideATriggerStaysInIt) {
    box("floor", {0, -0.5f, 0}, {10, 1, 10});
    box("zone", {0, 1.5f, 0}, {6, 3, 6}, true);
    GameObject& b = ball("ball", {0, 1, 0});
    auto& log = b.addComponent<ContactLog>();
    steps(30);
    EXPECT_EQ(log.count("triggerEnter zone"), 1);
    EXPECT_EQ(log.count("triggerExit zone"), 0);
    EXPECT_GE(log.count("triggerStay zone"), 25);
    EXPECT_NEAR(b.transform().position().y, 0.25f, 0.02f);
}

}  // namespace
