/*
 * Hangs a net, a tube of cloth pinned along its top row, and checks that it settles, follows its
 * object, bulges around a ball and survives the loss of a collider. The constructor builds it
 * before each test, and steps() from the shared fixture runs the physics. Particles are in world
 * space and run from the top row to the bottom one.
 */
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/Cloth.h"

using namespace engine;

namespace {

class ClothTest : public PhysicsFixture {
  protected:
    ClothTest() {
        netObject = &GameObject::create("net");
        netObject->transform().setPosition({0, 5, 0});
        net = &netObject->addComponent<Cloth>();
        // Twelve particles around and six rows make 72. The radius narrows from 0.5 to 0.35 over a
        // height of 0.5, so the bottom rests at y = 4.5.
        net->buildTube(12, 6, 0.5f, 0.35f, 0.5f);
    }
    float lowestParticle() const {
        float y = 1e9f;
        for (const glm::vec3& p : net->particles())
            y = std::min(y, p.y);
        return y;
    }
    GameObject* netObject;
    Cloth* net;
};

TEST_F(ClothTest, HangsFromItsPinnedRingAndFollowsItsObject) {
    ASSERT_EQ(net->particles().size(), 72u);
    steps(100);
    // Links hold it close to its rest length under gravity.
    EXPECT_NEAR(lowestParticle(), 4.5f, 0.05f);
    netObject->transform().setPosition({1, 5, 0});
    steps(1);
    EXPECT_NEAR(net->particles()[0].x, 1.5f, 1e-4f);  // the pinned top row moved at once
    EXPECT_LT(net->particles().back().x, 1.2f);       // the bottom swings behind
    steps(200);
    // The last particle is number 11 of 12 around the bottom ring, at 330 degrees: 1 + 0.35 *
    // 0.866 is about 1.30.
    EXPECT_NEAR(net->particles().back().x, 1.0f + 0.35f * std::cos(11 * 2 * M_PI / 12), 0.03f);
    EXPECT_EQ(net->localParticles().size(), 72u);
}

TEST_F(ClothTest, ABallThroughItBulgesTheNetAndKeepsItsSpeed) {
    GameObject& b = ball("ball", {0.1f, 7, 0}, 0.3f);
    auto* sphere = b.getComponent<SphereCollider>();
    // Falls well clear of the net, as the measure for the first ball's speed.
    GameObject& twin = ball("twin", {5, 7, 0}, 0.3f);
    net->setSphereColliders({ClothSphereColliderPair(sphere)});
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        for (const glm::vec3& p : net->particles())
            if (p.y < 4.6f)
                widest = std::max(widest, std::hypot(p.x, p.z));
        // No particle is left inside the ball.
        for (const glm::vec3& p : net->particles())
            EXPECT_GE(glm::distance(p, b.transform().position()), 0.3f - 1e-3f);
    }
    EXPECT_GT(widest, 0.40f);  // the bottom (0.35 at rest) was pushed out
    EXPECT_FLOAT_EQ(b.getComponent<Rigidbody>()->velocity().y,
                    twin.getComponent<Rigidbody>()->velocity().y);
}

TEST_F(ClothTest, IgnoresADestroyedColliderAndResetsWhenEnabledAgain) {
    GameObject& b = ball("ball", {0, 4.5f, 0}, 0.3f);
    net->setSphereColliders({ClothSphereColliderPair(b.getComponent<SphereCollider>())});
    steps(5);
    GameObject::destroy(&b);
    // The net was given a pair with the destroyed collider and must step on without it.
    steps(5);
    netObject->setActive(false);
    netObject->transform().setPosition({0, 8, 0});
    netObject->setActive(true);
    EXPECT_NEAR(lowestParticle(), 7.5f, 1e-4f);  // back at rest where it is now
    steps(5);
}

}  // namespace
