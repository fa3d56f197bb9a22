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

}  // namespace
