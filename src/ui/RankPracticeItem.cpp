#include "ui/RankPracticeItem.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "online/TimeManager.h"

namespace quarzo {

namespace {

void showSprite(engine::ui::Image* image, const std::string& path) {
    if (image)
        image->overrideSprite = engine::ui::loadSprite(path);
}

}  // namespace

std::string RankPracticeItem::TimeAgoText(TimeSpan span) {
    const std::int64_t days = span.days();
    const int hours = span.hours();
    if (days <= 0 && hours <= 0)
        return fmt::format("{} Minutes", std::max(span.minutes(), 1));
    if (days <= 0)
        return fmt::format("{} Hours", hours);
    if (days == 1)
        return "Yesterday";
    return fmt::format("{} Days Ago", days);
}

std::string RankPracticeItem::GeneratedName(std::int64_t uid) {
    // uid + 101 as a 64-bit integer; a uid at the very top of the range saturates instead of
    // overflowing, and one below -101 (no real player) reads as 0.
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max() - 101;
    const std::int64_t shifted = uid > top ? std::numeric_limits<std::int64_t>::max() : uid + 101;
    const double root = std::sqrt(static_cast<double>(std::max<std::int64_t>(shifted, 0)));
    const double number = std::fmod(std::sqrt(root + 29.0) * 1000000.0, 987654321.0);
    return fmt::format("u{}", static_cast<std::int64_t>(number));
}

void RankPracticeItem::InitWithData(const RankDataPracticeItem& dataItem) {
    data_ = dataItem;
    if (auto* t = rankText.get())
        t->setText(std::to_string(dataItem.rank));
    if (auto* t = scoreText.get())
        t->setText(std::to_string(dataItem.score));
    if (auto* t = nameText.get())
        t->setText(dataItem.uname.empty() ? GeneratedName(dataItem.uid) : dataItem.uname);
    if (auto* t = timeText.get())
        t->setText(TimeAgoText(TimeManager::serverNow() - dataItem.time));
    showSprite(avatarIcon.get(), "Sprites/avatars/" + std::to_string(dataItem.avatarId));

    const bool medal = dataItem.rank >= 1 && dataItem.rank <= 3;
    if (auto* crown = crownIcon.get()) {
        crown->gameObject().setActive(medal);
        if (medal)
            showSprite(crown, "Sprites/medal_" + std::to_string(dataItem.rank));
    }
    // The medal carries the place number itself.
    if (auto* t = rankText.get())
        t->gameObject().setActive(!medal || !crownIcon.get());
    // A player without a server id yet owns no row, even one that came with uid 0.
    const std::int64_t own = DataPlayer::getInstance().Uid();
    if (auto* highlight = bg.get())
        highlight->gameObject().setActive(own != 0 && dataItem.uid == own);
}

}  // namespace quarzo
