#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace quarzo {

// The stage-passed panel: the run's score, the reward of the stage just passed and the next
// stage's target; its background slides in. The stage game hides it when the next stage begins.
class ZavStagePassLayer : public engine::Component {
  public:
    static constexpr float kRestY = 800;

    engine::Weak<engine::ui::Text> scoreText;
    engine::Weak<engine::ui::Text> rewardText;
    engine::Weak<engine::ui::Text> targetText;
    engine::Weak<engine::ui::Image> bg;
    // The panel's title, naming the stage passed (optional).
    engine::Weak<engine::ui::Text> titleText;

    std::string typeName() const override { return "ZavStagePassLayer"; }
    void onEnable() override;
    void onDisable() override;
};

}  // namespace quarzo
