#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

// The power shooter's meter, a vertical bar: the lower part fills from `minPower` to
// `maxPower` (full: the shot the throw is tuned for), the zone above it marks the overcharge
// that holding longer adds, up to the most the figure's release allows. The caption shows the
// power as a share of full. It follows ZavShooter::shooter; before the first shot it is empty,
// after a release it keeps the power that shot left with.
class PowerMeter : public engine::Component {
  public:
    engine::Weak<engine::ui::Image> fill;      // filled vertically, the part up to full
    engine::Weak<engine::ui::Image> overFill;  // filled vertically, the overcharge zone
    engine::Weak<engine::ui::Text> percent;    // "100%"
    engine::Sprite chargingSprite;             // the fill's look below full, and at full
    engine::Sprite fullSprite;
    float overchargeTop = 3.8f;  // the power at the top of the overcharge zone

    std::string typeName() const override { return "PowerMeter"; }
    void update() override;

    // The bar's two fill amounts for `power`.
    struct Levels {
        float full = 0;  // 0 to 1 of the part up to maxPower
        float over = 0;  // 0 to 1 of the overcharge zone
        int percent = 0;
    };
    static Levels levelsFor(float power, float minPower, float maxPower, float overchargeTop);

    // Builds the meter under `parent`: a bar `height` units tall (the overcharge zone is the
    // upper `overShare` of it).
    static PowerMeter& build(engine::GameObject& parent, float height, float overShare);

  private:
    bool shotSeen_ = false;
};

}  // namespace quarzo
