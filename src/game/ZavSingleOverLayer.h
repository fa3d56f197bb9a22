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
// otherwise, and a word of comfort for a score close to the best), the shot counters, the
// coins earned and the double-reward button, offered for 1 to 999 coins and hidden once the
// double reward has been paid; the coins figure then climbs to the doubled amount as soon as no
// message covers the panel.
class ZavSingleOverLayer : public engine::Component {
  public:
    static constexpr float kRestY = 834;
    // How long the coins figure takes to climb to the doubled amount (real time).
    static constexpr float kCountUpSeconds = 0.7f;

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
    // Shown instead of the record image when the score stays below the best but close to it
    // (optional).
    engine::Weak<engine::GameObject> noRecordHint;

    std::string typeName() const override { return "ZavSingleOverLayer"; }
    void onEnable() override;
    void update() override;
    void onDisable() override;

    void DoubleUpBtnCallback();
    void ShowMessage();

    // Whether a game that earned `coinReward` offers the double reward.
    static bool offersDouble(int coinReward) { return coinReward >= 1 && coinReward <= 999; }
    // Whether a score short of the best came within a fifth of it (80 of 100 does, 79 not).
    static bool closeToBest(int score, int best) {
        return score < best && 5LL * score >= 4LL * best;
    }
    // The best score of earlier games at the session's level.
    static int earlierBest(int levelCode);
    // The coins figure `elapsed` seconds into its climb from `from` to `to` (eased, whole coins,
    // `to` from kCountUpSeconds on).
    static int countedCoins(int from, int to, float elapsed);

  private:
    void showDoubleButton(bool show);
    void countUpCoins();
    bool messageOnScreen() const;

    int countFrom_ = 0;
    int countTo_ = 0;
    float countElapsed_ = 0;
    enum class CountUp { None, Waiting, Running, Done } countUp_ = CountUp::None;
};

}  // namespace quarzo
