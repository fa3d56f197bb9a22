/*
 * Checks how a Rigidbody moves, by comparing simulated results with figures worked out by hand.
 * Each test builds a small scene through the fixture, runs a number of 0.02 s steps and reads the
 * body's velocity and its object's transform. Together they cover free fall, kinematic switching,
 * force modes, the spin limit, sleeping, teleporting and bouncing. Because the step length is
 * fixed, the expected values below hold only for that step.
 */
#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

using RigidbodyTest = PhysicsFixture;

// Speed is updated before position, so after n steps the drop is g * 0.02^2 * n(n+1)/2. For 50
// steps that is 9.81 * 0.0004 * 1275 = 5.003 m, which is where the factor 1.02 in the expected
// height comes from.
TEST_F(RigidbodyTest, SimulatedBodyFallsAndWritesItsTransform) {
    GameObject& b = ball("ball", {0, 10, 0});
    steps(50);  // one second
    const Rigidbody& body = *b.getComponent<Rigidbody>();
    // Semi-implicit Euler: the ball lands a little lower than g t^2 / 2.
    EXPECT_NEAR(b.transform().position().y, 10.0f - 0.5f * 9.81f * 1.02f, 0.01f);
    EXPECT_NEAR(body.velocity().y, -9.81f, 0.01f);
    EXPECT_EQ(body.position(), b.transform().position());
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndIgnoresGravityAndForces) {
    GameObject& b = ball("ball", {0, 5, 0});
    Rigidbody& body = *b.getComponent<Rigidbody>();
    body.setKinematic(true);
    steps(5);
    b.transform().setPosition({1, 2, 3});
    body.addForce({0, 100, 0}, ForceMode::Impulse);
    steps(5);
    EXPECT_EQ(b.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(body.position(), glm::vec3(1, 2, 3));
}

TEST_F(RigidbodyTest, SwitchingBackToSimulatedStartsAtRestThenTakesTheImpulse) {
    GameObject& b = ball("ball", {0, 5, 0});
    Rigidbody& body = *b.getComponent<Rigidbody>();
    body.setMass(2.0f);
    steps(10);
    body.setKinematic(true);
    steps(3);
    body.setKinematic(false);
    // The ball had been falling for 10 steps before it turned kinematic, so zero here means the
    // old speed is not restored.
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    body.addForce({2, 4, 6}, ForceMode::Impulse);
    // The impulse divided by the mass of 2, visible at once without a step.
    EXPECT_EQ(body.velocity(), glm::vec3(1, 2, 3));
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        glm::vec3 expected;  // velocity after one 20 ms step without gravity, mass 2
    };
    const Case cases[] = {
        {ForceMode::Force, {0.1f, 0, 0}},         // 10 N over 0.02 s on 2 kg
        {ForceMode::Acceleration, {0.2f, 0, 0}},  // 10 m/s^2 over 0.02 s
        {ForceMode::Impulse, {5.0f, 0, 0}},       // 10 N s on 2 kg
        {ForceMode::VelocityChange, {10.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject& b = ball("ball", {0, 0, 0});
        Rigidbody& body = *b.getComponent<Rigidbody>();
        body.setMass(2.0f);
        body.setUseGravity(false);
        body.addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(body.velocity().x, c.expected.x, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f);
        // Every case places its ball at the origin, so the old one is removed and a frame is run
        // before the next is created.
        GameObject::destroy(&b);
        steps(1);
    }
}

TEST_F(RigidbodyTest, SpinIsClampedToTheMaximumAngularVelocity) {
    GameObject& b = ball("ball", {0, 0, 0}, 0.28f);
    Rigidbody& body = *b.getComponent<Rigidbody>();
    body.setMass(0.9f);
    body.setUseGravity(false);
    body.setMaxAngularVelocity(10.0f);
    // A solid sphere's inertia is 0.4 * 0.9 * 0.28^2 = 0.0282, and 60 * 0.02 / 0.0282 gives that
    // 42.
    body.addTorque({-60, 0, 0}, ForceMode::Force);  // unclamped: about 42 rad/s
    steps(1);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 10.0f, 1e-3f);
    EXPECT_LT(body.angularVelocity().x, 0.0f);
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepAndAForceWakesIt) {
    box("floor", {0, -0.5f, 0}, {10, 1, 10});
    // The floor's top is at y = 0, so the ball starts with a 0.05 gap below it and settles near
    // 0.25. Ending above 0.3 therefore means the impulse really lifted it.
    GameObject& b = ball("ball", {0, 0.3f, 0});
    Rigidbody& body = *b.getComponent<Rigidbody>();
    body.setSleepThresholds(0.1f, 0.1f);
    steps(200);
    EXPECT_TRUE(body.isSleeping());
    body.addForce({0, 5, 0}, ForceMode::Impulse);
    EXPECT_FALSE(body.isSleeping());
    steps(1);
    EXPECT_GT(b.transform().position().y, 0.3f);
}

TEST_F(RigidbodyTest, MovingASimulatedBodysTransformTeleportsIt) {
    GameObject& b = ball("ball", {0, 10, 0});
    Rigidbody& body = *b.getComponent<Rigidbody>();
    steps(10);
    const float fallSpeed = body.velocity().y;
    b.transform().setPosition({5, 20, 0});
    steps(1);
    EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-5f);
    // The fall speed survives the teleport and gains one step of gravity, 9.81 * 0.02 = 0.196,
    // before it moves the ball from its new place.
    EXPECT_NEAR(b.transform().position().y, 20.0f + (fallSpeed - 0.196f) * 0.02f, 1e-3f);
}

TEST_F(RigidbodyTest, StaticSurfaceDecidesTheBounce) {
    // Restitution 0.8 on the floor, 0 on the ball: the floor's value is used, not a product.
    GameObject& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.getComponent<BoxCollider>()->material.restitution = 0.8f;
    GameObject& b = ball("ball", {0, 2.25f, 0});
    b.getComponent<SphereCollider>()->material.restitution = 0.0f;
    float peakAfterBounce = 0;
    bool bounced = false;
    // These 3 seconds leave ample time: the fall takes about 0.64 s and the rise about 0.51 s.
    for (int i = 0; i < 150; ++i) {
        steps(1);
        const float vy = b.getComponent<Rigidbody>()->velocity().y;
        // Stays true after the first upward speed, which keeps the starting height of 2.25 out of
        // the peak.
        bounced = bounced || vy > 0;
        if (bounced)
            peakAfterBounce = std::max(peakAfterBounce, b.transform().position().y);
    }
    // Dropped from 2 m above contact: 0.8^2 of it comes back, give or take the contact slop.
    EXPECT_NEAR(peakAfterBounce - 0.25f, 2.0f * 0.64f, 0.15f);
}

}  // namespace
