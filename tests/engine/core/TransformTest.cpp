#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

TEST(CameraTest, ScreenConversionsRoundTrip) {
    Engine engine;
    GameObject& o = GameObject::create("cam");
    o.setTag("MainCamera");
    o.transform().setPosition({0, 3.5f, -3.9f});
    o.transform().setLocalEulerAngles({1, 0, 0});
    Camera& cam = o.addComponent<Camera>();
    ASSERT_EQ(Camera::main(), &cam);

    const glm::vec3 world = cam.screenToWorldPoint({200, 900, 2.664f});
    const glm::vec3 back = cam.worldToScreenPoint(world);
    EXPECT_NEAR(back.x, 200, 1e-2);
    EXPECT_NEAR(back.y, 900, 1e-2);
    EXPECT_NEAR(back.z, 2.664f, 1e-4);

    // The centre of the screen looks straight along the camera's forward axis.
    const Ray ray = cam.screenPointToRay({360, 640});
    EXPECT_NEAR(glm::dot(ray.direction, o.transform().forward()), 1.0f, 1e-5);
    // Right on screen is +x in the world.
    EXPECT_GT(cam.screenToWorldPoint({700, 640, 3}).x, cam.screenToWorldPoint({20, 640, 3}).x);
}

}  // namespace
