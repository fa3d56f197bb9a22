#pragma once
#include <cstdint>
#include <string>

#include "common/DateTime.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "online/RankDataPracticeItem.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace quarzo {

// One leaderboard row: place (a medal stands in for it on the first three), avatar, name (the
// one made from the uid when the player set none), score, how long ago the score was made by the
// server clock, and a highlight on the player's own row.
class RankPracticeItem : public engine::Component {
  public:
    engine::Weak<engine::ui::Text> rankText;
    engine::Weak<engine::ui::Text> nameText;
    engine::Weak<engine::ui::Text> scoreText;
    engine::Weak<engine::ui::Text> timeText;
    engine::Weak<engine::ui::Image> avatarIcon;
    engine::Weak<engine::ui::Image> crownIcon;
    engine::Weak<engine::ui::Image> bg;

    std::string typeName() const override { return "RankPracticeItem"; }

    void InitWithData(const RankDataPracticeItem& dataItem);
    // The row this item shows.
    const RankDataPracticeItem& data() const { return data_; }

    // "N Minutes" (at least 1, also for a span below zero), "N Hours", "Yesterday" or
    // "N Days Ago", by the span's whole days, hours and minutes.
    static std::string TimeAgoText(TimeSpan span);
    // "u" and a number made from the uid: the same uid always gives the same name.
    static std::string GeneratedName(std::int64_t uid);

  private:
    RankDataPracticeItem data_;
};

}  // namespace quarzo
