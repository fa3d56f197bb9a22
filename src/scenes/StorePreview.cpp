/*
 * Sets up the store's camera, light, glow and ball, then keeps the ball lined up with the UI.
 * buildStorePreview hands the placement component weak references to the UI rectangle and the
 * glow; on each late update that component turns the rectangle's window pixels into a world
 * position and radius. The caption works apart from this: it polls the page manager's selected
 * cell and rewrites its label. The ball's material is picked once, while building.
 */
#include "scenes/StorePreview.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "config/ZavGameConfig.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/CourtLook.h"
#include "scenes/CourtTextures.h"
#include "ui/BallGridItem.h"
#include "ui/StorePageManager.h"
#include "ui/UIKit.h"

namespace quarzo {

using engine::GameObject;

namespace {

constexpr int kBallSegments = 48;  // the preview is drawn large: a round silhouette
// Tilted towards the player and turned a little, so its turn about its own right axis shows
// both the seams and the poles of a skin.
constexpr glm::vec3 kBallTilt{-20.0f, 35.0f, 18.0f};
constexpr float kGlowSize = 3.6f;  // in ball radii
constexpr unsigned kGlowColor = 0x27E1FF;
constexpr float kGlowAlpha = 0.32f;

}  // namespace

void PreviewBallPlacement::lateUpdate() {
    place();
}

// If the rectangle or the camera is gone, or a size is not positive, the ball and glow keep their
// last placement.
void PreviewBallPlacement::place() {
    engine::ui::RectTransform* rect = anchor.get();
    engine::Camera* camera = engine::Camera::main();
    if (!rect || !camera)
        return;
    // Corners 0 and 2 are used as opposite ends of a diagonal, so their average is the centre.
    // Only the height sets the ball's size; the rectangle's width is ignored.
    const auto& c = rect->worldCorners();
    const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
    const float pixelRadius = 0.5f * std::abs(c[2].y - c[0].y);
    const float screenHeight = camera->pixelSize().y;
    if (screenHeight <= 0 || pixelRadius <= 0)
        return;
    // World height visible at this depth. With depth 3 and a 60 degree field it is about 3.46, so
    // a rectangle 400 pixels high in a 1280 pixel window gives a radius of 200 * 3.46 / 1280,
    // about 0.54.
    const float viewHeight = 2.0f * depth * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float radius = pixelRadius * viewHeight / screenHeight;
    const glm::vec3 at = camera->screenToWorldPoint({centre, depth});
    transform().setPosition(at);
    transform().setLocalScale(glm::vec3(radius));
    if (GameObject* g = glow.get()) {
        // Behind the ball, facing the camera.
        g->transform().setPosition(at + camera->transform().forward() * radius * 1.5f);
        g->transform().setLocalScale(glm::vec3(radius * kGlowSize));
    }
}

void PreviewCaption::lateUpdate() {
    engine::ui::Text* label = text.get();
    const StorePageManager* pages = StorePageManager::s_instance;
    const BallGridItem* cell = pages ? pages->selectedCell() : nullptr;
    if (!label || !cell)
        return;
    // Ownership is tested first, so an unowned cell reads LOCKED whatever its in-use flag says.
    // With no selected cell the old text stays.
    if (!cell->isOwned()) {
        label->setText("LOCKED");
        label->setColor(UIKit::hint());
    } else if (cell->isInUsing) {
        label->setText("IN USE");
        label->setColor(UIKit::good());
    } else {
        label->setText("OWNED");
        label->setColor(UIKit::cyan());
    }
}

GameObject& buildStorePreview(engine::ui::RectTransform& anchor) {
    GameObject& cameraObject = GameObject::create("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    // The machine's backdrop, navy fading up, drawn by the camera: the UI over it must leave
    // the ball uncovered.
    camera.backgroundColor = UIKit::navy();
    camera.backgroundTopColor = UIKit::navyTop();
    // The clip planes must enclose the placement depth, 3 by default, and the glow behind it.
    camera.nearClip = 0.5f;
    camera.farClip = 20.0f;

    GameObject& stage = GameObject::create("StorePreview");
    addCourtLight(stage);

    auto glowMaterial = engine::Material::create(engine::colorFromHex(kGlowColor, kGlowAlpha),
                                                 CourtTextures::glowSpot());
    glowMaterial->lit = false;
    glowMaterial->blend = engine::BlendMode::Additive;
    glowMaterial->doubleSided = true;
    GameObject& glow = GameObject::create("PreviewGlow", &stage);
    glow.addComponent<engine::MeshRenderer>(engine::MeshFactory::quad(1.0f, 1.0f), glowMaterial)
        .receiveShadows = false;

    GameObject& ball = GameObject::create("PreviewBall", &stage);
    ball.transform().setLocalEulerAngles(kBallTilt);
    std::shared_ptr<engine::Material> skin;
    if (ZavGameConfig::instance)
        skin = ZavGameConfig::instance->GetBallMaterial();
    // Covers both a missing config and a config that returns no material.
    if (!skin)
        skin = engine::Material::create(engine::colorFromHex(0xE8742C));
    ball.addComponent<engine::MeshRenderer>(
            engine::MeshFactory::sphere(1.0f, kBallSegments, kBallSegments / 2), skin)
        .receiveShadows = false;
    auto& placement = ball.addComponent<PreviewBallPlacement>();
    placement.anchor = &anchor;
    placement.glow = &glow;
    return ball;
}

}  // namespace quarzo
