/*
 * Feeds score messages to the social manager and checks the ranking rows a player would see, plus
 * the step from the Facebook panel to the ranking. SetUp() puts the manager on the holder and
 * builds the panels on a canvas. The ranking tests then give the manager its scores, activate the
 * ranking panel, run one frame and read the result back through rows(). The scores have to be in
 * place before the panel is activated, because the rows are checked right after that opening.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/SocialPanels.h"
#include "social/FacebookRankItem.h"
#include "social/GameSDKManager.h"
#include "ui/FacebookDialog.h"

namespace quarzo::testing_game {
namespace {

class FriendsRankingTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        bridge = &holder->addComponent<GameSDKManager>();
        auto& canvas = engine::ui::createCanvas("Canvas");
        panels = SocialPanels::build(canvas.gameObject());
        frames(1);
    }
    // Items already marked destroyed are left out, so rows on their way out are not counted
    // together with the current ones.
    std::vector<FacebookRankItem*> rows() {
        std::vector<FacebookRankItem*> out;
        for (auto* item : panels.ranking->getComponentsInChildren<FacebookRankItem>())
            if (!item->gameObject().isDestroyed())
                out.push_back(item);
        return out;
    }
    GameSDKManager* bridge = nullptr;
    SocialPanels panels;
};

TEST_F(FriendsRankingTest, FiveFriendsHighestFirstWithMedalsForTheFirstThree) {
    // The scores arrive unsorted, so the order of the rows has to come from ranking them: 30, 90,
    // 10, 70, 50 must read 90, 70, 50, 30, 10.
    bridge->OnMessageFacebookGetScore(R"({"r":{"data":[
        {"user":{"id":"1","name":"Ada"},"score":30},
        {"user":{"id":"2","name":"Bo"},"score":90},
        {"user":{"id":"3","name":"Cy"},"score":10},
        {"user":{"id":"4","name":"Di"},"score":70},
        {"user":{"id":"5","name":"Ed"},"score":50}]}})");
    panels.ranking->setActive(true);
    frames(1);
    const auto list = rows();
    ASSERT_EQ(list.size(), 5u);
    const char* names[] = {"Bo", "Di", "Ed", "Ada", "Cy"};
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->nameText->text(), names[i]);
        EXPECT_EQ(list[i]->rankingText->text(), std::to_string(i + 1));
        const bool medal = i < 3;
        EXPECT_EQ(list[i]->rankImage->gameObject().activeSelf(), medal) << i;
        if (medal) {
            EXPECT_EQ(list[i]->rankImage->sprite.texture, list[i]->rankSprites[i].texture);
        }
    }
    EXPECT_EQ(list[0]->scoreText->text(), "90");
}

TEST_F(FriendsRankingTest, AnEmptyScoresMessageLeavesNoRows) {
    bridge->facebookRankList = {{"1", "Old", 5, ""}};
    panels.ranking->setActive(true);
    frames(1);
    ASSERT_EQ(rows().size(), 1u);
    // The panel is closed while the message arrives and then opened again; the row for "Old",
    // shown to exist above, must not survive that.
    panels.ranking->setActive(false);
    bridge->OnMessageFacebookGetScore(R"({"r":{"data":[]}})");
    panels.ranking->setActive(true);
    frames(1);
    EXPECT_TRUE(rows().empty());
}

TEST_F(FriendsRankingTest, TheFacebookPanelOpensTheRankingAndClosesItself) {
    panels.facebook->setActive(true);
    panels.facebook->getComponent<FacebookDialog>()->RankBtnCallback();
    EXPECT_FALSE(panels.facebook->activeSelf());
    EXPECT_TRUE(panels.ranking->activeSelf());
}

}  // namespace
}  // namespace quarzo::testing_game
