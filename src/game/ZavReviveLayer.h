#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

// The revive offer shown when a game is lost: a panel that slides in with the score (and the
// best of earlier games, in a mode that keeps one) over the offer, a bar that drains over
// `delayTime` seconds of real time once the slide has ended (running out changes nothing), and
// a tip shown for 2 s when no rewarded video is ready. The revive and give-up actions are the
// game mode's.
class ZavReviveLayer : public engine::Component {
  public:
    static constexpr float kRestY = 640;

    engine::Weak<engine::ui::Image> bg;
    engine::Weak<engine::ui::Image> progressBar;
    engine::Weak<engine::GameObject> noAdTip;
    // Optional: the score, the best and the group that shows the best (hidden in a mode
    // without one, the stage run).
    engine::Weak<engine::ui::Text> scoreText;
    engine::Weak<engine::ui::Text> bestText;
    engine::Weak<engine::GameObject> bestGroup;
    float delayTime = 8.0f;
    float currentTime = 0;
    bool countDown = false;

    std::string typeName() const override { return "ZavReviveLayer"; }
    void onEnable() override;
    void update() override;
    void onDisable() override;

    // The revive button: shows the no-ad tip unless a rewarded video is ready.
    void PressRevive();
    void ShowNoAdTip();

  private:
    void showScores();
    engine::Task hideTipLater();
};

}  // namespace quarzo
