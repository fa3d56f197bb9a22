#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine::ui {
class Text;
}

namespace quarzo {

// Shows the coin balance by looking at it every half second (of real time at any steady time
// scale; every frame while the game is paused), without notifications. The balance is written
// as a 32-bit number. Hiding the bar stops the polling and showing it again resumes it (a task
// ends with its object's deactivation, and the first frame comes only once).
class CoinBar : public engine::Component {
  public:
    engine::Weak<engine::ui::Text> coinText;  // the text on its own object when not set

    std::string typeName() const override { return "CoinBar"; }
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void show();
    engine::Task poll();

    bool started_ = false;
};

}  // namespace quarzo
