#pragma once
#include <string>

#include "common/SingleMode.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
namespace ui {
class ScrollRect;
}
}  // namespace engine

namespace quarzo {

class GenericDictionary;

// The leaderboard of one level over one period: level tabs, period tabs, a scrolling list of
// rows and a loading indicator, over the cache of RankController. The tabs and the panel talk
// through "rank_level_choose" and "rank_period_choose"; fresh rows come with "rank_receive". A
// reply or a failure counts only for the level and period on screen, so a late reply never puts
// one period's rows under another's tab. A failed request ends the loading with a no-connection
// message whose retry control asks again; a list without rows says so.
class RankPracticePanel : public engine::Component {
  public:
    // The levels that have a leaderboard, in the order of their tabs.
    static constexpr SingleMode LEVELS[] = {SingleMode::ARCADE, SingleMode::TIME};
    static constexpr float TAB_SPACING = 100;

    static RankPracticePanel* instance;

    engine::Weak<engine::GameObject> content;     // parent of the rows, inside the scroll view
    engine::Prefab itemPre;                       // one row; carries a RankPracticeItem
    engine::Weak<engine::GameObject> levelsNode;  // may be unset: no level tabs then
    engine::Prefab tabTemplate;                   // one level tab; carries a RankLevelTab
    engine::Weak<engine::GameObject> loadingNode;
    engine::Weak<engine::GameObject> failNode;        // the no-connection message and its retry
    engine::Weak<engine::GameObject> emptyNode;       // shown over a list without rows
    engine::Weak<engine::ui::ScrollRect> scrollView;  // back to the top for another list
    int level = levelCode(SingleMode::ARCADE);
    int daysRange = 7;

    std::string typeName() const override { return "RankPracticePanel"; }
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    // Shows level `l` without level tabs.
    void InitLevel(int l);
    void RequestForLevel();
    void reCreateList();
    void Close();

    void NotifyRankReceive(GenericDictionary* param);
    void NotifyRankLevelChoose(GenericDictionary* param);
    void NotifyRankPeriodChoose(GenericDictionary* param);
    void NotifyRankFail(GenericDictionary* param);

    // What the screen shows now: waiting for a reply, the no-connection message.
    bool isLoading() const;
    bool isFailed() const;

  private:
    // Whether a notice is about the level and period on screen.
    bool isShown(const GenericDictionary* param) const;
    void scrollToTop();
};

}  // namespace quarzo
