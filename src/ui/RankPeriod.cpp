/*
 * Keeps one period tab's look in step with the period chosen on the leaderboard. A press goes
 * through Touch to ChooseTab, which broadcasts the day count; each enabled tab then sets selected
 * from it and redraws in Refresh.
 */
#include "ui/RankPeriod.h"

#include "audio/UISounds.h"
#include "common/GenericDictionary.h"
#include "common/NotificationCenter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace quarzo {

void RankPeriod::onEnable() {
    NotificationCenter::getInstance().Register(
        NotificationCenter::RANK_PERIOD_CHOOSE,
        DelegateNoti(this, &RankPeriod::NotifyRankPeriodChoose));
}

void RankPeriod::onDisable() {
    NotificationCenter::getInstance().UnRegister(
        NotificationCenter::RANK_PERIOD_CHOOSE,
        DelegateNoti(this, &RankPeriod::NotifyRankPeriodChoose));
}

void RankPeriod::Touch() {
    ChooseTab(daysRange);
    sounds::button();
}

// Broadcasts without the button sound, so code can pick a period silently. With days = 7, the
// 7-day tab turns on and those for 1 and 30 turn off.
void RankPeriod::ChooseTab(int days) {
    GenericDictionary param;
    param.Add("days", days);
    NotificationCenter::getInstance().Notify(NotificationCenter::RANK_PERIOD_CHOOSE, &param);
}

void RankPeriod::NotifyRankPeriodChoose(GenericDictionary* param) {
    selected = param && param->GetValue<int>("days") == daysRange;
    Refresh();
}

void RankPeriod::Refresh() {
    const float scale = selected ? SELECTED_SCALE : 1.0f;
    transform().setLocalScale({scale, scale, scale});
    if (auto* t = text.get()) {
        // Only alpha changes, so the label keeps its own hue.
        glm::vec4 color = t->color();
        color.a = selected ? 1.0f : 0.5f;
        t->setColor(color);
    }
}

}  // namespace quarzo
