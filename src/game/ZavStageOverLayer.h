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

// The result of a stage run: the game stands still while it is shown; the score (also handed to
// the host's leaderboards), the stage reached, the shot counters, the hit rate and the summed
// stage rewards; the record image for a run that passed more stages than any earlier one. Its
// double button pays nothing: with a video on the host it switches itself off, without one it
// says that no video is available.
class ZavStageOverLayer : public engine::Component {
  public:
    static constexpr float kRestY = 834;

    engine::Weak<engine::ui::Text> scoreText;
    engine::Weak<engine::ui::Text> bestText;  // not written: a stage run has no best score
    engine::Weak<engine::ui::Text> stageText;
    engine::Weak<engine::ui::Text> totalText;
    engine::Weak<engine::ui::Text> fieldGoalText;
    engine::Weak<engine::ui::Text> cleanShotsText;
    engine::Weak<engine::ui::Text> percentText;
    engine::Weak<engine::ui::Text> rewarText;
    engine::Weak<engine::ui::Image> recoredImage;
    engine::Weak<engine::ui::Button> doubleBtn;
    engine::Prefab dialogTemplate;
    engine::Weak<engine::ui::Image> bg;

    std::string typeName() const override { return "ZavStageOverLayer"; }
    void onEnable() override;
    void onDisable() override;

    void DoubleUpBtnCallback();
    void ShowMessage();
};

}  // namespace quarzo
