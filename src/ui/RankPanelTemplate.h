#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

// The leaderboard panel of the start menu, built hidden: a scrim and a card titled "RANKING"
// with the level tabs (made by the panel on its first showing), the 1, 7 and 30 day tabs, the
// scrolling list of rows, the loading indicator, the no-connection message with its retry and
// the note of an empty list, driven by a RankPracticePanel. The panel fills the screen; show
// its object to open it.
struct RankPanelTemplate {
    // The period tabs, left to right.
    static constexpr int PERIODS[] = {1, 7, 30};
    static constexpr const char* RETRY_BUTTON = "RankRetryButton";
    static constexpr const char* CLOSE_BUTTON = "RankCloseButton";

    static engine::GameObject& build(engine::GameObject& parent);
    // One row and one level tab, as the panel instantiates them.
    static engine::GameObject& row(engine::GameObject* parent);
    static engine::GameObject& levelTab(engine::GameObject* parent);
};

}  // namespace quarzo
