#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/CourtFixture.h"
#include "scenes/CourtEffects.h"

namespace {

engine::MeshRenderer* rendererOn(const char* name) {
    engine::GameObject* object = engine::GameObject::find(name);
    return object ? object->getComponentInChildren<engine::MeshRenderer>() : nullptr;
}

// What the player must see of the court is drawn, and drawn where the physics has it.
TEST_F(CourtFixture, EveryPartThePlayerAimsAtIsDrawnAndRidesWithTheHoop) {
    for (const char* part : {"ring", "board", "pole", "net"}) {
        engine::MeshRenderer* r = rendererOn(part);
        ASSERT_TRUE(r && r->mesh && r->sharedMaterial()) << part;
        EXPECT_FALSE(r->mesh->vertices.empty()) << part;
    }
    for (engine::GameObject* ball : balls()) {
        auto* r = ball->getComponent<engine::MeshRenderer>();
        ASSERT_TRUE(r && r->sharedMaterial());
        EXPECT_GT(r->shadowRadius, 0.0f);
        EXPECT_TRUE(r->sharedMaterial()->texture) << "a ball wears a skin";
    }
    // The moving hoop: the visible ring stays on the ring the balls bounce off.
    engine::GameObject* basket = engine::GameObject::find("basket");
    ASSERT_TRUE(basket);
    basket->transform().setLocalPosition(basket->transform().localPosition() +
                                         glm::vec3(0.7f, 0.0f, 0.0f));
    frames(1);
    const glm::vec3 drawn = rendererOn("ring")->transform().position();
    EXPECT_NEAR(glm::distance(drawn, ringCenter()), 0.0f, 1e-4f);
}

// The net mesh is the cloth's particles, every frame: a ball dropping through bulges both.
TEST_F(CourtFixture, TheNetMeshFollowsTheClothAsABallDropsThrough) {
    engine::GameObject* net = engine::GameObject::find("net");
    ASSERT_TRUE(net);
    const engine::Cloth* cloth = net->getComponent<engine::Cloth>();
    const engine::MeshRenderer* look = net->getComponent<engine::MeshRenderer>();
    ASSERT_TRUE(cloth && look);
    run(1.5);
    const std::vector<glm::vec3> resting = cloth->localParticles();
    // Off centre: a centred ball is narrower than the net's bottom and would not touch it.
    launch(balls()[0], ringCenter() + glm::vec3(0.16f, 0.6f, 0.0f), {0.0f, -2.0f, 0.0f});
    float largest = 0.0f;
    for (int i = 0; i < 20 && largest < 0.02f; ++i) {
        frames(1);
        const std::vector<glm::vec3> now = cloth->localParticles();
        for (size_t p = 0; p < now.size(); ++p)
            largest = std::max(largest, glm::distance(now[p], resting[p]));
    }
    EXPECT_GT(largest, 0.02f) << "the ball should push the net";
    const std::vector<glm::vec3> moved = cloth->localParticles();
    // Mesh columns carry one duplicated seam column per row.
    const int columns = cloth->columns() + (cloth->wrapColumns() ? 1 : 0);
    for (int row = 0; row < cloth->rows(); ++row)
        for (int col = 0; col < cloth->columns(); ++col) {
            const glm::vec3 drawn = look->mesh->vertices[row * columns + col].position;
            EXPECT_EQ(drawn, moved[row * cloth->columns() + col]) << row << "," << col;
        }
}

// A clean swish flashes the neon once; a ring-in does not; the strips then settle back.
TEST_F(CourtFixture, ACleanShotFlashesTheNeonOnce) {
    auto* flash = engine::GameObject::find("Court")->getComponent<quarzo::NeonFlash>();
    ASSERT_TRUE(flash);
    engine::MeshRenderer* glow = nullptr;
    for (engine::MeshRenderer* r : engine::MeshRenderer::all())
        if (r->gameObject().name() == "neon_glow")
            glow = r;
    ASSERT_TRUE(glow);
    const glm::vec4 resting = glow->sharedMaterial()->color;
    quarzo::ZavBall::OnBallIn.raise(2);
    frames(1);
    EXPECT_EQ(glow->sharedMaterial()->color, resting);
    quarzo::ZavBall::OnBallIn.raise(3);
    frames(1);
    EXPECT_GT(glow->sharedMaterial()->color.a, resting.a);
    run(quarzo::NeonFlash::kSeconds + 0.1);
    EXPECT_EQ(glow->sharedMaterial()->color, resting);
}

}  // namespace
