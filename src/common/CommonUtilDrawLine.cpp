/*
 * Draws a polyline as a new scene object with its own line renderer and material. When a positive
 * duration is given, a small private component counts down in update() and destroys the object.
 */
#include <string>

#include "common/CommonUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace quarzo {

namespace {

// Destroys its object once `seconds` of scaled time have passed.
class DestroyAfter : public engine::Component {
  public:
    explicit DestroyAfter(float seconds) : left_(seconds) {}
    std::string typeName() const override { return "DestroyAfter"; }
    void update() override {
        // The countdown subtracts each frame's length, so the object goes in the first frame that
        // reaches or passes the limit, not at the exact moment.
        left_ -= engine::time().deltaTime;
        if (left_ <= 0)
            engine::GameObject::destroy(&gameObject());
    }

  private:
    float left_;
};

}  // namespace

engine::GameObject* CommonUtil::DrawLine(const std::vector<glm::vec3>& points, glm::vec4 sColor,
                                         glm::vec4 eColor, float sWidth, float eWidth,
                                         float duration) {
    engine::GameObject& object = engine::GameObject::create("Line");
    auto& line = object.addComponent<engine::LineRenderer>();
    // The alpha-blended, unlit look of a mobile particle shader.
    auto material = engine::Material::create();
    material->name = "Mobile/Particles/Alpha Blended";
    material->lit = false;
    material->blend = engine::BlendMode::Transparent;
    material->doubleSided = true;
    line.material = std::move(material);
    line.startColor = sColor;
    line.endColor = eColor;
    line.startWidth = sWidth;
    line.endWidth = eWidth;
    // The count is set first so that each index written below exists. An empty list still creates
    // the object, with no points.
    line.setPositionCount(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        line.setPosition(static_cast<int>(i), points[i]);
    // Wider lines get rounder ends: widths of 0.25 and 0.25 give 15 cap vertices. The cast
    // truncates, so widths adding up to less than 1/30 give none.
    line.numCapVertices = static_cast<int>((sWidth + eWidth) * 30.0f);
    line.useWorldSpace = true;
    if (duration > 0)
        object.addComponent<DestroyAfter>(duration);
    // With a positive duration the object later destroys itself, so the caller must not use this
    // pointer after that time.
    return &object;
}

}  // namespace quarzo
