/*
 * Walks the leaderboard as a state machine that makes at most one step per update, and none while
 * the finger is still busy with a tap. The tabs found when the panel opens fix the plan: for each
 * level, each period is pressed, its list awaited and its rows stored. A tap that cannot start
 * leaves the step unchanged, so the next update tries it again. The stored lists keep the order of
 * the visits, and the JSON writer depends on that order.
 */
#include "demo/RankingDirector.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "ui/RankLevelTab.h"
#include "ui/RankPanelTemplate.h"
#include "ui/RankPeriod.h"
#include "ui/RankPracticeItem.h"
#include "ui/RankPracticePanel.h"

namespace quarzo {

namespace {

constexpr const char* kRankButton = "RankButton";

// The whole number a text shows; 0 when it shows none.
int numberOn(const engine::Weak<engine::ui::Text>& text) {
    const engine::ui::Text* t = text.get();
    int value = 0;
    // from_chars leaves value alone when nothing matches or the number does not fit an int, so a
    // missing text, an empty one and "--" all give 0.
    if (t)
        std::from_chars(t->text().data(), t->text().data() + t->text().size(), value);
    return value;
}

// Looked up again in every update, so the steps after the menu just wait while the panel is absent
// or disabled.
RankPracticePanel* openPanel() {
    RankPracticePanel* panel = RankPracticePanel::instance;
    return panel && panel->isActiveAndEnabled() ? panel : nullptr;
}

}  // namespace

void RankingDirector::awake() {
    // The object must survive scene loads to keep its plan and lists. The finger needs the engine,
    // and update uses it unchecked, so it is made here.
    engine::GameObject::dontDestroyOnLoad(gameObject());
    finger_.emplace(engine());
}

void RankingDirector::plan(RankPracticePanel& panel) {
    // Cleared first because the Open step calls this on every update until both lists have
    // entries; without it, tabs found early would be added twice.
    levels_.clear();
    periods_.clear();
    if (engine::GameObject* tabs = panel.levelsNode.get())
        for (engine::GameObject* child : tabs->children())
            if (auto* tab = child->getComponent<RankLevelTab>(); tab && !child->isDestroyed())
                levels_.push_back(tab->level());
    for (RankPeriod* period : panel.gameObject().getComponentsInChildren<RankPeriod>())
        periods_.push_back(period->daysRange);
}

void RankingDirector::read(RankPracticePanel& panel) {
    RankingList list{panel.level, panel.daysRange, {}};
    if (engine::GameObject* rows = panel.content.get())
        for (engine::GameObject* child : rows->children()) {
            auto* item = child->getComponent<RankPracticeItem>();
            if (!item || child->isDestroyed() || !child->activeSelf())
                continue;
            // Rank and score are parsed from the visible texts, while the uid comes from the row's
            // data.
            list.rows.push_back(
                {numberOn(item->rankText), item->data().uid, numberOn(item->scoreText)});
        }
    engine::logf("Ranking autoplay: the {} list over {} days shows {} rows at frame {}", list.level,
                 list.days, list.rows.size(), engine().time().frameCount);
    lists_.push_back(std::move(list));
}

void RankingDirector::update() {
    // The release of a tap is applied in the next frame: no new press before it.
    const bool tapping = finger_->busy();
    finger_->update();
    if (tapping)
        return;
    RankPracticePanel* panel = openPanel();
    switch (step_) {
        case Step::Menu:
            if (finger_->tap(kRankButton)) {
                reason_ = "waiting for the leaderboard to open";
                step_ = Step::Open;
            }
            return;
        case Step::Open:
            if (!panel)
                return;
            plan(*panel);
            if (levels_.empty() || periods_.empty())
                return;  // the tabs are made on the panel's first frame
            step_ = Step::PressLevel;
            return;
        case Step::PressLevel:
            if (!panel)
                return;
            // Set before the tap, so a run stopped while the tab cannot be pressed can name the
            // tab it was waiting for.
            reason_ = fmt::format("waiting for the {} level tab", levels_[levelIndex_]);
            if (finger_->tap(RankLevelTab::OBJECT_PREFIX + std::to_string(levels_[levelIndex_]))) {
                periodIndex_ = 0;
                step_ = Step::PressPeriod;
            }
            return;
        case Step::PressPeriod:
            if (!panel)
                return;
            reason_ = fmt::format("waiting for the {} day tab", periods_[periodIndex_]);
            if (finger_->tap(RankPeriod::OBJECT_PREFIX + std::to_string(periods_[periodIndex_]))) {
                retries_ = 0;
                step_ = Step::WaitList;
            }
            return;
        case Step::WaitList: {
            if (!panel)
                return;
            const int level = levels_[levelIndex_];
            const int days = periods_[periodIndex_];
            reason_ = fmt::format("waiting for the {} list over {} days", level, days);
            // Right after the tap the panel may still hold the previous list. Reading waits until
            // its level and period both match the plan and loading has ended, or old rows would be
            // stored under the new tabs.
            if (panel->level != level || panel->daysRange != days || panel->isLoading())
                return;
            if (panel->isFailed()) {
                // Only a retry tap that started is counted. With RETRIES at 3, a list may fail on
                // its first load and three more times before the run gives up.
                if (retries_ >= RETRIES) {
                    reason_ = fmt::format(
                        "the {} list over {} days did not load: no connection "
                        "after {} retries",
                        level, days, RETRIES);
                    step_ = Step::Failed;
                } else if (finger_->tap(RankPanelTemplate::RETRY_BUTTON)) {
                    ++retries_;
                }
                return;
            }
            read(*panel);
            // Periods run inside levels: with 2 levels and 3 periods the index pairs go (0,0),
            // (0,1), (0,2), (1,0), and so on to six lists. PressLevel sets the period index back
            // to 0.
            if (++periodIndex_ < periods_.size()) {
                step_ = Step::PressPeriod;
            } else if (++levelIndex_ < levels_.size()) {
                step_ = Step::PressLevel;
            } else {
                reason_.clear();
                step_ = Step::Done;
            }
            return;
        }
        case Step::Done:
        case Step::Failed:
            return;
    }
}

// Lists of one level must be adjacent, as a change of level closes one object and opens the next.
// Level 0 means that none is open yet, so no list may carry it. Lists (9901, 1), (9901, 7), (9902,
// 1) give "9901":{"1":[],"7":[]},"9902":{"1":[]} after the mode when they have no rows; without
// any list only the outer brace is closed.
std::string RankingDirector::toJson() const {
    std::string out = "{\"mode\":\"ranking\"";
    int level = 0;
    bool firstPeriod = true;
    for (const RankingList& list : lists_) {
        if (list.level != level) {
            out += level == 0 ? "," : "},";
            out += fmt::format("\"{}\":{{", list.level);
            level = list.level;
            firstPeriod = true;
        }
        out += fmt::format("{}\"{}\":[", firstPeriod ? "" : ",", list.days);
        firstPeriod = false;
        for (std::size_t i = 0; i < list.rows.size(); ++i)
            out += fmt::format("{}[{},{},{}]", i ? "," : "", list.rows[i].rank, list.rows[i].uid,
                               list.rows[i].score);
        out += "]";
    }
    out += level == 0 ? "}" : "}}";
    return out;
}

}  // namespace quarzo
