/*
 * Places mesh renderers in a small scene, has RenderList::build collect them for a camera, and
 * reads back the lists, the shadow casters and the light and background values. The list is a
 * snapshot, so a change to the scene shows only after another build. Two tests skip the list: one
 * checks when a renderer stops sharing its material, the other that the camera's matrices agree
 * with its screen conversions.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"

using namespace engine;

namespace {

struct SceneFixture : testing::Test {
    // Stays the first member: members are built in order, and the camera's initialiser already
    // creates a GameObject.
    Engine engine;
    Camera& camera = GameObject::create("camera").addComponent<Camera>();
    std::shared_ptr<Mesh> ball = MeshFactory::sphere(0.28f, 8, 4);
    RenderList list;

    // Every object shares the one ball mesh. The returned renderer lets a test change a single
    // property on the same line, and a null material is accepted.
    MeshRenderer& add(const char* name, glm::vec3 at, std::shared_ptr<Material> material) {
        GameObject& o = GameObject::create(name);
        o.transform().setPosition(at);
        return o.addComponent<MeshRenderer>(ball, std::move(material));
    }
};

TEST_F(SceneFixture, SkipsHiddenDisabledAndInactiveRenderers) {
    auto m = Material::create();
    add("shown", {0, 0, 5}, m);
    add("hidden", {0, 0, 5}, m).visible = false;
    add("disabled", {0, 0, 5}, m).setEnabled(false);
    add("inactive", {0, 0, 5}, m).gameObject().setActive(false);
    add("no material", {0, 0, 5}, nullptr);
    list.build(camera);
    // All five stand at the same place, so the count is what proves the filtering; each of the
    // other four breaks one condition.
    ASSERT_EQ(list.opaque.size(), 1u);
    // Column 3 of a glm matrix holds the translation.
    EXPECT_EQ(list.opaque[0].model[3], glm::vec4(0, 0, 5, 1));
}

TEST_F(SceneFixture, OpaqueItemsGoFrontToBackAndTransparentBackToFront) {
    auto glass = Material::create({1, 1, 1, 0.3f});
    glass->blend = BlendMode::Transparent;
    auto glow = Material::create();
    glow->blend = BlendMode::Additive;
    // Added at depths 2, 9, 5, so neither insertion order nor its reverse passes as sorted. The
    // additive item must sort among the blended ones in one list.
    add("near", {0, 0, 2}, glass);
    add("far", {0, 0, 9}, glow);
    add("middle", {0, 0, 5}, glass);
    auto solid = Material::create();
    add("solid far", {0, 0, 8}, solid);
    add("solid near", {0, 0, 1}, solid);
    list.build(camera);
    ASSERT_EQ(list.opaque.size(), 2u);
    // The camera is left at its default pose, where depth equals z.
    EXPECT_FLOAT_EQ(list.opaque[0].viewDepth, 1.0f);
    EXPECT_FLOAT_EQ(list.opaque[1].viewDepth, 8.0f);
    ASSERT_EQ(list.transparent.size(), 3u);
    EXPECT_FLOAT_EQ(list.transparent[0].viewDepth, 9.0f);
    EXPECT_FLOAT_EQ(list.transparent[1].viewDepth, 5.0f);
    EXPECT_FLOAT_EQ(list.transparent[2].viewDepth, 2.0f);
}

TEST_F(SceneFixture, ShadowCastersAreCappedToTheNearest) {
    auto m = Material::create();
    // Depths run 2, 3, 4 and so on, four more than the cap. The nearest ones end at
    // kMaxShadowCasters + 1, so the strict comparison below already rejects the first ball too
    // many.
    for (int i = 0; i < RenderList::kMaxShadowCasters + 4; ++i)
        add("ball", {0, 0, 2.0f + i}, m).shadowRadius = 0.28f;
    list.build(camera);
    ASSERT_EQ(list.shadowCasters.size(), static_cast<size_t>(RenderList::kMaxShadowCasters));
    for (const ShadowCaster& c : list.shadowCasters)
        EXPECT_LT(c.centre.z, 2.0f + RenderList::kMaxShadowCasters);
}

TEST_F(SceneFixture, LightAndBackgroundComeFromTheScene) {
    list.build(camera);
    EXPECT_EQ(list.lightColor, glm::vec3(0.0f));  // no light: fully lit by ambient
    EXPECT_EQ(list.ambientColor, glm::vec3(1.0f));
    // While no top colour has been set, the background colour stands in for it.
    EXPECT_EQ(list.backgroundTop, camera.backgroundColor);

    GameObject& sun = GameObject::create("sun");
    sun.transform().lookAt({0, -1, 0});
    Light& light = sun.addComponent<Light>();
    light.intensity = 0.5f;
    camera.backgroundTopColor = {1, 0, 0, 1};
    list.build(camera);
    EXPECT_NEAR(list.lightDirection.y, -1.0f, 1e-5f);
    // The light's colour is left alone, so white times an intensity of 0.5 gives 0.5 in each
    // channel.
    EXPECT_EQ(list.lightColor, glm::vec3(0.5f));
    EXPECT_EQ(list.backgroundTop, glm::vec4(1, 0, 0, 1));
}

TEST_F(SceneFixture, OwnMaterialLeavesTheSharedOneAlone) {
    auto skin = Material::create({1, 0.5f, 0.2f, 1});
    MeshRenderer& a = add("a", {0, 0, 3}, skin);
    MeshRenderer& b = add("b", {0, 0, 4}, skin);
    // Asking for material() gives this renderer its own copy, so the write can't reach skin or b.
    // sharedMaterial() only reports the pointer in use.
    a.material().color.a = 0.2f;  // a fading ball
    EXPECT_FLOAT_EQ(skin->color.a, 1.0f);
    EXPECT_EQ(b.sharedMaterial(), skin);
    EXPECT_NE(a.sharedMaterial(), skin);
    // A later assignment shares again; the next own() copies the new one.
    a.setMaterial(skin);
    EXPECT_EQ(a.sharedMaterial(), skin);
}

// The projection the GPU uses must put a world point at the pixel that worldToScreenPoint and
// screenPointToRay (picking) agree on, or players would press beside the balls they see.
TEST_F(SceneFixture, ProjectionAgreesWithScreenConversions) {
    camera.transform().setPosition({0, 3.5f, -3.9f});
    camera.transform().setLocalEulerAngles({1, 0, 0});
    const glm::mat4 vp = camera.projectionMatrix() * camera.viewMatrix();
    const glm::vec2 size(engine.screenSize());
    for (const glm::vec3 world : {glm::vec3(0, 5.25f, 3.31f), glm::vec3(-0.7f, 1.62f, -0.1f),
                                  glm::vec3(1.5f, 6.0f, 5.0f)}) {
        const glm::vec4 clip = vp * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to 0..size with y growing upwards, so (0, 0) lands in the middle of the
        // screen.
        const glm::vec2 pixel = (ndc * 0.5f + 0.5f) * size;
        const glm::vec3 screen = camera.worldToScreenPoint(world);
        EXPECT_NEAR(pixel.x, screen.x, 0.01f);
        EXPECT_NEAR(pixel.y, screen.y, 0.01f);
        // Depth must lie within the clip range as well; otherwise the point would be cut away even
        // though x and y match.
        EXPECT_GT(clip.z / clip.w, -1.0f);
        EXPECT_LT(clip.z / clip.w, 1.0f);
        const Ray ray = camera.screenPointToRay(glm::vec2(screen));
        const glm::vec3 toPoint = glm::normalize(world - ray.origin);
        // Two unit vectors have a dot product of 1 only when they point the same way, so the ray
        // must pass through the world point and not its mirror behind the camera.
        EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-5f);
    }
}

}  // namespace
