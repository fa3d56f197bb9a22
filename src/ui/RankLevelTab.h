#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

class GenericDictionary;

// A level tab of the leaderboard: the level's icon and name. Choosing it tells the screen
// through "rank_level_choose"; every tab hears that and shows whether it is the chosen one.
class RankLevelTab : public engine::Component {
  public:
    static constexpr const char* OBJECT_PREFIX = "RankLevelTab";

    engine::Weak<engine::ui::Image> button;  // tinted grey on the chosen tab
    engine::Weak<engine::ui::Image> icon;
    engine::Weak<engine::ui::Text> title;
    // Lit on the chosen tab, so the choice reads at a glance beside the tint.
    engine::Weak<engine::GameObject> mark;

    std::string typeName() const override { return "RankLevelTab"; }
    void onEnable() override;
    void onDisable() override;

    // Shows level `l`; the tab's object is named OBJECT_PREFIX followed by the level code.
    void InitLevel(int l);
    void Choose();
    void NotifyRankLevelChoose(GenericDictionary* param);

    int level() const { return _level; }

  private:
    int _level = 0;
};

}  // namespace quarzo
