#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace quarzo {

class Player;

// The power court's counters and its way out: the shots the figure has released and the
// balls that went in, on the LED displays; the home button and the back key return to the
// start menu. Free practice keeps no score, pays nothing and logs no game.
class PowerPracticeHud : public engine::Component {
  public:
    engine::Weak<engine::ui::Text> shotsText;
    engine::Weak<engine::ui::Text> inText;
    engine::Weak<Player> player;
    int shots = 0;
    int balls = 0;  // balls in

    std::string typeName() const override { return "PowerPracticeHud"; }
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void HomeBtnCallback();

  private:
    void show();
    int releaseToken_ = 0;
    int ballInToken_ = 0;
    Player* subscribed_ = nullptr;
};

}  // namespace quarzo
