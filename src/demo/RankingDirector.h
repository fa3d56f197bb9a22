#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "demo/UIFinger.h"
#include "engine/core/Component.h"

namespace quarzo {

class RankPracticePanel;

// One list as the leaderboard showed it: its level and period and its rows top to bottom.
struct RankingList {
    int level = 0;
    int days = 0;
    struct Row {
        int rank = 0;
        std::int64_t uid = 0;
        int score = 0;
    };
    std::vector<Row> rows;
};

// Opens the leaderboard from the start menu through its button, then presses each level tab
// (top to bottom) and under each every period tab (left to right), waits until the screen shows
// that list's reply and reads its rows off the screen: the place and score from the row's texts,
// the uid from the row it shows. A failed list is asked for again through the screen's retry, a
// few times before the run gives up. A persistent object.
class RankingDirector : public engine::Component {
  public:
    static constexpr int RETRIES = 3;

    std::string typeName() const override { return "RankingDirector"; }
    void awake() override;
    void update() override;

    bool done() const { return step_ == Step::Done; }
    // A list stayed on the no-connection message through every retry.
    bool failed() const { return step_ == Step::Failed; }
    // Why the run has not finished: what it waits for, or what failed.
    const std::string& reason() const { return reason_; }
    const std::vector<RankingList>& lists() const { return lists_; }
    // {"mode":"ranking","9901":{"1":[[rank,uid,score],...],...},...}, in on-screen order.
    std::string toJson() const;

  private:
    enum class Step { Menu, Open, PressLevel, PressPeriod, WaitList, Done, Failed };

    void plan(RankPracticePanel& panel);
    void read(RankPracticePanel& panel);

    Step step_ = Step::Menu;
    std::optional<UIFinger> finger_;
    std::vector<int> levels_;   // level codes of the tabs, top to bottom
    std::vector<int> periods_;  // days of the period tabs, left to right
    std::size_t levelIndex_ = 0;
    std::size_t periodIndex_ = 0;
    int retries_ = 0;
    std::string reason_ = "waiting for the start menu's RANKING button";
    std::vector<RankingList> lists_;
};

}  // namespace quarzo
