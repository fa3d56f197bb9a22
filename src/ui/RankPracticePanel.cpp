/*
 * Shows cached leaderboard rows straight away and replaces them when fresh ones arrive. A tab
 * choice comes in as a notification, which changes the level or the period, rebuilds the list from
 * RankController and then sends a request; the reply is another notification and runs the same
 * rebuild. The loading, fail and empty nodes together form the visible state, so the methods that
 * change it set them as a group. Notifications are heard only between onEnable and onDisable.
 */
#include "ui/RankPracticePanel.h"

#include "audio/UISounds.h"
#include "common/CommonUtil.h"
#include "common/GenericDictionary.h"
#include "common/NotificationCenter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "online/RankController.h"
#include "ui/RankLevelTab.h"
#include "ui/RankPeriod.h"
#include "ui/RankPracticeItem.h"

namespace quarzo {

RankPracticePanel* RankPracticePanel::instance = nullptr;

namespace {

// A node may be unset or already gone; it is then skipped, so callers need no check of their own.
void show(const engine::Weak<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* o = object.get())
        o->setActive(visible);
}

// Reads the node's own active flag and not that of its parents, so the answer holds even while the
// whole panel is hidden. A missing node counts as not shown.
bool shown(const engine::Weak<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeSelf();
}

}  // namespace

void RankPracticePanel::awake() {
    instance = this;
}

void RankPracticePanel::onDestroy() {
    // If another panel has woken since, instance points at that one and must survive this one's
    // end.
    if (instance == this)
        instance = nullptr;
}

// Each Register needs an UnRegister in onDisable with the same name and method, because the
// delegate is built anew there and not stored. The handlers are in place before the request goes
// out, so a reply given during the call is not missed.
void RankPracticePanel::onEnable() {
    NotificationCenter& center = NotificationCenter::getInstance();
    center.Register(NotificationCenter::RANK_RECEIVE,
                    DelegateNoti(this, &RankPracticePanel::NotifyRankReceive));
    center.Register(NotificationCenter::RANK_LEVEL_CHOOSE,
                    DelegateNoti(this, &RankPracticePanel::NotifyRankLevelChoose));
    center.Register(NotificationCenter::RANK_PERIOD_CHOOSE,
                    DelegateNoti(this, &RankPracticePanel::NotifyRankPeriodChoose));
    center.Register(RankController::RANK_FAIL,
                    DelegateNoti(this, &RankPracticePanel::NotifyRankFail));
    RequestForLevel();
}

void RankPracticePanel::onDisable() {
    NotificationCenter& center = NotificationCenter::getInstance();
    center.UnRegister(NotificationCenter::RANK_RECEIVE,
                      DelegateNoti(this, &RankPracticePanel::NotifyRankReceive));
    center.UnRegister(NotificationCenter::RANK_LEVEL_CHOOSE,
                      DelegateNoti(this, &RankPracticePanel::NotifyRankLevelChoose));
    center.UnRegister(NotificationCenter::RANK_PERIOD_CHOOSE,
                      DelegateNoti(this, &RankPracticePanel::NotifyRankPeriodChoose));
    center.UnRegister(RankController::RANK_FAIL,
                      DelegateNoti(this, &RankPracticePanel::NotifyRankFail));
}

void RankPracticePanel::start() {
    engine::GameObject* tabs = levelsNode.get();
    // InitLevel hides levelsNode, so a panel set up that way before start builds no tabs and keeps
    // its level.
    if (tabs && tabs->activeInHierarchy() && tabTemplate) {
        CommonUtil::removeAllChildren(tabs);
        RankLevelTab* first = nullptr;
        for (std::size_t i = 0; i < std::size(LEVELS); ++i) {
            // Made under the node at once: its placement is set right after, either way.
            engine::GameObject& tab = engine::instantiate(tabTemplate, tabs);
            tab.transform().setLocalPosition({0, -TAB_SPACING * static_cast<float>(i), 0});
            tab.transform().setLocalScale({1, 1, 1});
            RankLevelTab* levelTab = tab.getComponent<RankLevelTab>();
            if (!levelTab)
                continue;
            levelTab->InitLevel(levelCode(LEVELS[i]));
            if (LEVELS[i] == SingleMode::ARCADE)
                first = levelTab;
        }
        // Chosen after the loop, with the full set of tabs in place. ARCADE is also the default of
        // level, so the panel's own handler then sees no change and sends no second request.
        if (first)
            first->Choose();
    }
    RankPeriod::ChooseTab(daysRange);
}

void RankPracticePanel::RequestForLevel() {
    show(loadingNode, true);
    show(failNode, false);
    show(emptyNode, false);
    if (RankController::instance)
        RankController::instance->RequestForLevel(level, daysRange);
}

// Replaces the rows with what RankController holds now and sends no request itself.
void RankPracticePanel::reCreateList() {
    show(loadingNode, false);
    show(failNode, false);
    engine::GameObject* rows = content.get();
    CommonUtil::removeAllChildren(rows);
    // Stays true without a controller, a content node or a row prefab too, so the empty message
    // covers those cases.
    bool empty = true;
    if (RankController::instance && rows && itemPre) {
        for (const RankDataPracticeItem& row :
             RankController::instance->getRankPractice(level, daysRange)) {
            engine::GameObject& item = engine::instantiate(itemPre, rows);
            item.transform().setLocalPosition({0, 0, 0});
            item.transform().setLocalScale({1, 1, 1});
            if (auto* rankItem = item.getComponent<RankPracticeItem>())
                rankItem->InitWithData(row);
            empty = false;
        }
    }
    show(emptyNode, empty);
}

void RankPracticePanel::Close() {
    gameObject().setActive(false);
    sounds::button();
}

bool RankPracticePanel::isShown(const GenericDictionary* param) const {
    // A notice without days matches on the level alone. With the level equal and daysRange 7, a
    // notice with days 7 passes and one with days 30 is ignored.
    return param && param->GetValue<int>("level") == level &&
           (!param->ContainsKey("days") || param->GetValue<int>("days") == daysRange);
}

void RankPracticePanel::NotifyRankReceive(GenericDictionary* param) {
    if (isShown(param))
        reCreateList();
}

void RankPracticePanel::NotifyRankFail(GenericDictionary* param) {
    if (!isShown(param))
        return;
    // Rows already listed stay, so cached results remain in place beside the message.
    show(loadingNode, false);
    show(emptyNode, false);
    show(failNode, true);
}

void RankPracticePanel::NotifyRankLevelChoose(GenericDictionary* param) {
    const int chosen = param->GetValue<int>("level");
    if (chosen == level)
        return;
    level = chosen;
    // The cached rows come first, then the request turns the loading node on and the empty message
    // off. In the reverse order the rebuild would hide the loading node while the reply is still
    // due.
    reCreateList();
    scrollToTop();
    RequestForLevel();
}

void RankPracticePanel::NotifyRankPeriodChoose(GenericDictionary* param) {
    const int days = param->GetValue<int>("days");
    if (days == daysRange)
        return;
    daysRange = days;
    reCreateList();
    scrollToTop();
    RequestForLevel();
}

// Unlike the tab handler, this does not compare with the current level, so it rebuilds and asks
// again even for the same one.
void RankPracticePanel::InitLevel(int l) {
    level = l;
    show(levelsNode, false);
    reCreateList();
    RequestForLevel();
}

void RankPracticePanel::scrollToTop() {
    auto* scroll = scrollView.get();
    auto* rows = content.get();
    if (!scroll || !rows)
        return;
    // Leftover scrolling speed would carry the list away from the top again after the reset.
    scroll->stopMovement();
    engine::ui::RectTransform& rect = engine::ui::rectOf(*rows);
    rect.setAnchoredPosition({rect.anchoredPosition().x, 0});
}

bool RankPracticePanel::isLoading() const {
    return shown(loadingNode);
}

bool RankPracticePanel::isFailed() const {
    return shown(failNode);
}

}  // namespace quarzo
