#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace quarzo {

// The power shooter's shoot button: pressing it starts the shot (ZavShooter grows the power),
// a click (let go on the button) stops the power where it is, and sliding off it does
// nothing, so the power grows on until the figure's release.
class ZavUIButton : public engine::Component {
  public:
    engine::ui::Button* shootBtn = nullptr;

    std::string typeName() const override { return "ZavUIButton"; }
    void start() override;

    void shootBtnDown(engine::GameObject& obj);
    void shootBtnUp(engine::GameObject& obj);
    void shootBtnCancel(engine::GameObject& obj);
};

}  // namespace quarzo
