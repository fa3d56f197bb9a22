/*
 * Changes the player's coins and gems and checks what three kinds of widget then display. CoinNode
 * and GemNode react to the change itself, so their texts are checked without running a frame,
 * while CoinBar looks at the balance from time to time and needs frames to pass. Each test puts
 * its widget on a text under a panel, which can be hidden to see whether the widget keeps up.
 */
#include <gtest/gtest.h>

#include <string>

#include "StoreFixture.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CoinBar.h"
#include "ui/CoinNode.h"
#include "ui/GemNode.h"

using namespace quarzo;
using engine::GameObject;
namespace ui = engine::ui;

namespace {

class CurrencyWidgetTest : public testing_store::StoreFixture {
  protected:
    void SetUp() override {
        // The base set-up and open() come first, since the canvas needs the engine.
        StoreFixture::SetUp();
        open();
        canvas = &ui::createCanvas("Canvas").gameObject();
        panel = &ui::createUIObject("Panel", canvas);
    }
    ui::Text& textUnder(GameObject& parent) {
        return ui::createUIObject("Text", &parent).addComponent<ui::Text>();
    }
    void frame(double seconds = 1.0 / 60.0) {
        engine->manualClock()->advance(seconds);
        engine->frame();
    }
    DataPlayer& player() { return DataPlayer::getInstance(); }

    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(CurrencyWidgetTest, ACoinNodeFollowsTheWalletWhileEnabledAndCatchesUpWhenShown) {
    // Spend the starting coins, then earn some.
    const auto start = static_cast<int>(player().getNumCoin());
    ui::Text& text = textUnder(*panel);
    text.gameObject().addComponent<CoinNode>();  // on its own text widget
    // The balance is shown as soon as the component is added.
    EXPECT_EQ(text.text(), std::to_string(start));
    ASSERT_TRUE(player().AddCoin(-start, BookingEventType::BALL_UNLOCK, ""));
    EXPECT_EQ(text.text(), "0");

    panel->setActive(false);
    ASSERT_TRUE(player().AddCoin(1000, BookingEventType::SINGLE_TIME, ""));
    EXPECT_EQ(text.text(), "0") << "not shown while disabled";
    // Enabling reads the balance afresh, which picks up the 1000 coins earned while hidden.
    panel->setActive(true);
    EXPECT_EQ(text.text(), "1000");
}

TEST_F(CurrencyWidgetTest, AGemNodeOnAHiddenPanelStaysCurrent) {
    ui::Text& text = textUnder(*panel);
    text.gameObject().addComponent<GemNode>();
    const auto start = player().getNumGem();
    EXPECT_EQ(text.text(), std::to_string(start));
    panel->setActive(false);
    ASSERT_TRUE(player().AddGem(12, BookingEventType::IAP, ""));
    // Unlike a CoinNode, it keeps listening while its panel is inactive. It therefore has to stop
    // when destroyed, or the last AddGem would call into a dead object.
    EXPECT_EQ(text.text(), std::to_string(start + 12));
    GameObject::destroy(panel);
    frame();
    ASSERT_TRUE(player().AddGem(1, BookingEventType::IAP, "")) << "no dangling observer";
}

TEST_F(CurrencyWidgetTest, ACoinBarShowsAChangeWithinHalfASecond) {
    ASSERT_TRUE(player().AddCoin(-static_cast<int>(player().getNumCoin()),
                                 BookingEventType::BALL_UNLOCK, ""));
    ui::Text& text = textUnder(*panel);
    text.gameObject().addComponent<CoinBar>().coinText = &text;
    frame();
    EXPECT_EQ(text.text(), "0");

    // At normal speed a change shows within half a second, without any notification.
    ASSERT_TRUE(player().AddCoin(40, BookingEventType::SINGLE_TIME, ""));
    // A marker that only the bar's next look can overwrite. The loop allows 31 frames, about 0.52
    // s, just over the half second between looks.
    text.setText("stale");
    for (int i = 0; i < 31 && text.text() == "stale"; ++i)
        frame();
    EXPECT_EQ(text.text(), "40");

    // Hidden and shown again, it polls again.
    panel->setActive(false);
    frame();
    panel->setActive(true);
    // Added after the panel is shown again, so 40 + 10 can only appear if polling has restarted.
    ASSERT_TRUE(player().AddCoin(10, BookingEventType::SINGLE_TIME, ""));
    for (int i = 0; i < 31; ++i)
        frame();
    EXPECT_EQ(text.text(), "50");
}

TEST_F(CurrencyWidgetTest, ACoinBarStartedInAPausedGameLooksEveryFrame) {
    // Set before the bar exists, because the case is about a bar that starts while game time
    // stands still.
    engine->time().timeScale = 0.0f;
    ui::Text& text = textUnder(*panel);
    // No coinText is given here, so the bar writes to the text on its own object.
    text.gameObject().addComponent<CoinBar>();
    frame();
    const auto start = player().getNumCoin();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(player().AddCoin(1, BookingEventType::SINGLE_TIME, ""));
        frame();
        EXPECT_EQ(text.text(), std::to_string(start + i));
    }
}

}  // namespace
