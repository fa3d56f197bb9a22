#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Slider;
}
}  // namespace engine

namespace quarzo {

// The sound settings panel: two sliders used as on/off switches (1 on, 0 off) that show the
// music and effects preferences, and a widget whose height on screen is handed to the host's
// native-ad slot while the panel is shown.
class ZavSettingController : public engine::Component {
  public:
    engine::Weak<engine::ui::Slider> musicBar;
    engine::Weak<engine::ui::Slider> audioBar;
    engine::Weak<engine::GameObject> rect;

    std::string typeName() const override { return "ZavSettingController"; }
    void start() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace quarzo
