#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace quarzo {

class GenericDictionary;

// A period tab of the leaderboard (a number of days). Touching it tells the screen through
// "rank_period_choose"; every tab hears that and grows and lights up when it is the chosen one.
class RankPeriod : public engine::Component {
  public:
    static constexpr const char* OBJECT_PREFIX = "RankPeriod";
    static constexpr float SELECTED_SCALE = 1.1f;

    engine::Weak<engine::ui::Text> text;
    int daysRange = 1;
    bool selected = false;

    std::string typeName() const override { return "RankPeriod"; }
    void onEnable() override;
    void onDisable() override;

    void Touch();
    static void ChooseTab(int days);
    void Refresh();
    void NotifyRankPeriodChoose(GenericDictionary* param);
};

}  // namespace quarzo
