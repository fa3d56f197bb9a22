#include "scenes/WarningLight.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteLoader.h"
#include "sim/CourtTuning.h"

namespace quarzo {

namespace {

constexpr float kPulseHz = 2.0f;
constexpr float kLampRadius = 0.10f;
constexpr float kGlowSize = 0.7f;
// Red of the art direction's warning light, #FF2E4D.
const glm::vec3 kRed{1.0f, 0.18f, 0.30f};

// Pulses the lamp's emission and the glow's alpha, on real time so a paused game still shows
// that the hoop moves.
class WarningPulse : public engine::Component {
  public:
    std::vector<engine::MeshRenderer*> lamps;
    std::vector<engine::MeshRenderer*> glows;

    void onEnable() override { phase_ = 0; }
    void update() override {
        phase_ += engine::time().unscaledDeltaTime * kPulseHz;
        const float wave = 0.5f + 0.5f * std::cos(phase_ * 2.0f * 3.14159265f);
        for (auto* lamp : lamps)
            lamp->material().emission = kRed * (0.35f + 0.65f * wave);
        for (auto* glow : glows)
            glow->material().color.a = 0.15f + 0.6f * wave;
    }

  private:
    float phase_ = 0;
};

}  // namespace

engine::GameObject& buildWarningLight(engine::GameObject& basket) {
    using namespace court;
    // One lamp beside each edge of the board, at its middle height: the top of the board sits
    // under the HUD.
    const float boardMiddle = kRingCenter.y - kBoardBelowRing + kBoardSize.y * 0.5f;
    const float beside = kBoardSize.x * 0.5f + kLampRadius * 1.6f;
    engine::GameObject& light = engine::GameObject::create("flashLight", &basket);
    light.transform().setPosition({kRingCenter.x, boardMiddle, kBoardFaceZ});
    auto& pulse = light.addComponent<WarningPulse>();

    auto lampMaterial = engine::Material::create(glm::vec4(kRed, 1.0f));
    lampMaterial->specular = 0.6f;
    // A soft radial glow, not a square: the effects sprite as the quad's texture.
    auto glowMaterial = engine::Material::create(glm::vec4(kRed, 0.6f),
                                                 engine::ui::loadSprite("Sprites/fx/glow").texture);
    glowMaterial->lit = false;
    glowMaterial->blend = engine::BlendMode::Additive;
    glowMaterial->doubleSided = true;
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject& lampObject = engine::GameObject::create("flashLamp", &light);
        lampObject.transform().setLocalPosition({side * beside, 0, 0});
        pulse.lamps.push_back(&lampObject.addComponent<engine::MeshRenderer>(
            engine::MeshFactory::sphere(kLampRadius, 16), lampMaterial));
        engine::GameObject& halo = engine::GameObject::create("flashGlow", &lampObject);
        halo.transform().setLocalPosition({0, 0, -0.05f});
        auto& glow = halo.addComponent<engine::MeshRenderer>(
            engine::MeshFactory::quad(kGlowSize, kGlowSize), glowMaterial);
        glow.receiveShadows = false;
        pulse.glows.push_back(&glow);
    }
    light.setActive(false);
    return light;
}

}  // namespace quarzo
