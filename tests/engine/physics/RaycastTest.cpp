/*
 * Checks which collider a ray reports, and with what hit data, as distance, layer mask and trigger
 * flag vary. The scenes are built and queried without running a frame, so the tests also rely on
 * queries seeing objects made moments before.
 */
#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

using RaycastTest = PhysicsFixture;

TEST_F(RaycastTest, HitsTheNearestColliderOnTheMaskedLayers) {
    GameObject& nearBall = ball("near", {0, 0, 5});
    GameObject& farBall = ball("far", {0, 0, 10});
    farBall.setLayer(8);
    // Built this frame: a query syncs the world first.
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(ray, hit, 100.0f));
    EXPECT_EQ(hit.gameObject, &nearBall);
    // The ball's centre is at 5 and its radius is 0.25, so the ray enters at 4.75, where the
    // normal points back at the origin.
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nearBall.getComponent<Rigidbody>());

    ASSERT_TRUE(Physics::raycast(ray, hit, 100.0f, layerMask(8)));
    EXPECT_EQ(hit.gameObject, &farBall);
    EXPECT_NEAR(hit.point.z, 9.75f, 1e-3f);
    // The far ball's surface starts at 9.75, past the limit of 9.
    EXPECT_FALSE(Physics::raycast(ray, hit, 9.0f, layerMask(8)));  // beyond the maximum
    EXPECT_FALSE(Physics::raycast(ray, hit, 100.0f, layerMask(9)));
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAskedFor) {
    GameObject& zone = box("zone", {0, 0, 3}, {2, 2, 1}, true);
    GameObject& wall = box("wall", {0, 0, 6}, {2, 2, 1});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(ray, hit, 100.0f));
    EXPECT_EQ(hit.gameObject, &wall);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_TRUE(Physics::raycast(ray, hit, 100.0f, kAllLayers, true));
    EXPECT_EQ(hit.gameObject, &zone);
}

TEST_F(RaycastTest, LayerIsReadAtQueryTime) {
    GameObject& b = ball("ball", {0, 0, 5});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(ray, hit, 100.0f, layerMask(8)));
    // No frame runs between this change and the next query.
    b.setLayer(8);
    EXPECT_TRUE(Physics::raycast(ray, hit, 100.0f, layerMask(8)));
}

}  // namespace
