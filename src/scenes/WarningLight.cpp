#include "scenes/WarningLight.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteLoader.h"
#include "scenes/CourtTuning.h"

namespace quarzo {

namespace {

constexpr float kPulseHz = 2.0f;
constexpr float kLampRadius = 0.10f;
constexpr float kGlowSize = 0.9f;
// Red of the art direction's warning light, #FF2E4D.
const glm::vec3 kRed{1.0f, 0.18f, 0.30f};

// Pulses the lamp's emission and the glow's alpha, on real time so a paused game still shows
// that the hoop moves.
class WarningPulse : public engine::Component {
  public:
    engine::MeshRenderer* lamp = nullptr;
    engine::MeshRenderer* glow = nullptr;

    void onEnable() override { phase_ = 0; }
    void update() override {
        phase_ += engine::time().unscaledDeltaTime * kPulseHz;
        const float wave = 0.5f + 0.5f * std::cos(phase_ * 2.0f * 3.14159265f);
        if (lamp)
            lamp->material().emission = kRed * (0.35f + 0.65f * wave);
        if (glow)
            glow->material().color.a = 0.15f + 0.6f * wave;
    }

  private:
    float phase_ = 0;
};

}  // namespace

engine::GameObject& buildWarningLight(engine::GameObject& basket) {
    using namespace court;
    const float boardTop = kRingCenter.y - kBoardBelowRing + kBoardSize.y;
    engine::GameObject& light = engine::GameObject::create("flashLight", &basket);
    light.transform().setPosition({kRingCenter.x, boardTop + kLampRadius, kBoardFaceZ});

    auto lampMaterial = engine::Material::create(glm::vec4(kRed, 1.0f));
    lampMaterial->specular = 0.6f;
    auto& lamp = light.addComponent<engine::MeshRenderer>(
        engine::MeshFactory::sphere(kLampRadius, 16), lampMaterial);

    engine::GameObject& halo = engine::GameObject::create("flashGlow", &light);
    halo.transform().setLocalPosition({0, 0, -0.05f});
    // A soft radial glow, not a square: the effects sprite as the quad's texture.
    auto glowMaterial = engine::Material::create(glm::vec4(kRed, 0.6f),
                                                 engine::ui::loadSprite("Sprites/fx/glow").texture);
    glowMaterial->lit = false;
    glowMaterial->blend = engine::BlendMode::Additive;
    glowMaterial->doubleSided = true;
    auto& glow = halo.addComponent<engine::MeshRenderer>(
        engine::MeshFactory::quad(kGlowSize, kGlowSize), glowMaterial);
    glow.receiveShadows = false;

    auto& pulse = light.addComponent<WarningPulse>();
    pulse.lamp = &lamp;
    pulse.glow = &glow;
    light.setActive(false);
    return light;
}

}  // namespace quarzo
