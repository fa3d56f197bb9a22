#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

// The result of a time-limit or endless game: score against the best of earlier games (the
// record image and the pass-level sound for a new best or a tie, the game-over sound
// otherwise), the shot counters, the coins earned and the double-reward button, offered for
// 1 to 999 coins and hidden once the double reward has been paid.
class ZavSingleOverLayer : public engine::Component {
  public:
    static constexpr float kRestY = 834;

    engine::Weak<engine::ui::Text> scoreText;
    engine::Weak<engine::ui::Text> bestText;
    engine::Weak<engine::ui::Text> totalText;
    engine::Weak<engine::ui::Text> fieldGoalText;
    engine::Weak<engine::ui::Text> cleanShotsText;
    engine::Weak<engine::ui::Text> percentText;
    engine::Weak<engine::ui::Text> rewarText;
    engine::Weak<engine::ui::Image> recoredImage;
    engine::Weak<engine::ui::Button> doubleBtn;
    engine::Prefab dialogTemplate;
    engine::Weak<engine::ui::Image> bg;
    // Shown instead of the record image when the score stays below the best (optional).
    engine::Weak<engine::GameObject> noRecordHint;

    std::string typeName() const override { return "ZavSingleOverLayer"; }
    void onEnable() override;
    void update() override;
    void onDisable() override;

    void DoubleUpBtnCallback();
    void ShowMessage();

    // Whether a game that earned `coinReward` offers the double reward.
    static bool offersDouble(int coinReward) { return coinReward >= 1 && coinReward <= 999; }

  private:
    void showDoubleButton(bool show);
};

}  // namespace quarzo
