/*
 * Drives the ball store scene with a simulated finger and checks that screen, wallet, ledger and
 * ownership agree. A test sets coins or ownership, opens the store, taps a control found by name,
 * and reads the outcome from the cells, the dialogs and the database. A purchase goes from the buy
 * control through a confirm dialog to the ledger; using a skin and previewing one are separate
 * paths. Player data outlives a reload of the scene, so tests with several cases compare with
 * values taken beforehand or depend on the order of their cases.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <string>

#include "GameFixture.h"
#include "audio/Global.h"
#include "config/ZavGameConfig.h"
#include "data/DataBooking.h"
#include "data/DataDress.h"
#include "data/DataPlayer.h"
#include "demo/UIFinger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AdService.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/SceneList.h"
#include "scenes/StoreTemplates.h"
#include "ui/BallGridItem.h"
#include "ui/MessageDialog.h"
#include "ui/PageView.h"
#include "ui/PanelConfirm.h"
#include "ui/StoreLayerManager.h"
#include "ui/StorePageManager.h"
#include "ui/UIController.h"

namespace quarzo::testing_game {
namespace {

using engine::GameObject;

constexpr int kFreshCoins = 100;

// activeInHierarchy needs the parents to be active too, so an image on a hidden page does not
// count as shown. An empty reference counts as not shown.
bool shown(const engine::Weak<engine::ui::Image>& image) {
    return image && image->gameObject().activeInHierarchy();
}

// Searches depth first, a child's whole subtree before its next sibling, and returns the first
// match. The root itself is not tested, and null means that no descendant has the name.
GameObject* part(GameObject& root, const std::string& name) {
    for (GameObject* c : root.children()) {
        if (c->name() == name)
            return c;
        if (GameObject* found = part(*c, name))
            return found;
    }
    return nullptr;
}

// The store scene on a fresh install: 100 coins, ball 1 owned and in use.
class BallStoreTest : public GameFixture {
  protected:
    void SetUp() override {
        // Comes first, because the physics world and the finger below are built on its engine. The
        // scenes must be registered before openStore() can load one by name.
        GameFixture::SetUp();
        engine::PhysicsWorld::install(*engine);
        Global::ensure();
        finger.emplace(*engine);
        registerGameScenes();
    }
    void openStore() {
        ASSERT_TRUE(engine->scenes().loadNow("BallScene"));
        frames(2);
        ASSERT_NE(StorePageManager::s_instance, nullptr);
    }
    BallGridItem& cell(int id) {
        BallGridItem* item = StorePageManager::s_instance->cell(id);
        EXPECT_NE(item, nullptr) << "ball " << id;
        return *item;
    }
    // A tap through the input and the UI, as a player's.
    void tap(GameObject& object) {
        ASSERT_TRUE(finger->tap(object)) << object.name() << " is not on screen";
        // The finger moves on before each frame, so that frame's input sees its new state; three
        // rounds carry a tap from press to release.
        for (int i = 0; i < 3; ++i) {
            finger->update();
            frames(1);
        }
    }
    void tap(BallGridItem& item, const char* control) {
        GameObject* o = part(item.gameObject(), control);
        ASSERT_NE(o, nullptr) << control;
        tap(*o);
    }
    void setCoins(std::int64_t coins) {
        DataPlayer& player = DataPlayer::getInstance();
        // Books the difference instead of writing a balance: from 350 to 299 it adds -51. It goes
        // under SINGLE_TIME, so it does not disturb the count of unlockRows().
        ASSERT_TRUE(player.AddCoin(static_cast<int>(coins - player.getNumCoin()),
                                   BookingEventType::SINGLE_TIME, ""));
    }
    static std::string message() {
        GameObject* o = GameObject::find("MessageDialog");
        MessageDialog* d = o ? o->getComponent<MessageDialog>() : nullptr;
        // An empty text stands for no dialog as well as for a dialog without a message, so
        // comparing with "" means that nothing was said.
        return d && d->message ? d->message->text() : std::string();
    }
    static PanelConfirm* confirmDialog() {
        GameObject* o = GameObject::find("ConfirmDialog");
        return o ? o->getComponent<PanelConfirm>() : nullptr;
    }
    // Event 41 is the booking of a ball purchase, so this counts the skins paid for.
    std::int64_t unlockRows() { return ledger("event = 41"); }
    static std::shared_ptr<engine::Material> previewMaterial() {
        GameObject* ball = StoreLayerManager::s_instance->ball.get();
        return ball->getComponent<engine::MeshRenderer>()->sharedMaterial();
    }
    static std::shared_ptr<engine::Material> material(int id) {
        // Ball ids start at 1 and the vector at 0: ball 5 has the material at index 4.
        return ZavGameConfig::instance->ballMaterials[static_cast<size_t>(id - 1)];
    }

    std::optional<UIFinger> finger;
};

TEST_F(BallStoreTest, AFreshInstallShowsFourPagesWithTheClassicBallOwnedInUseAndSelected) {
    openStore();
    PageView& pages = *StorePageManager::s_instance->pageView;
    ASSERT_EQ(pages.createPage, 4);
    // Twenty balls at six a page fill three pages and leave two for the fourth.
    const size_t perPage[] = {6, 6, 6, 2};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(pages.pageList[i]->children().size(), perPage[i]) << "page " << i;
    EXPECT_EQ(StorePageManager::s_instance->ballList.size(), 20u);

    BallGridItem& classic = cell(1);
    EXPECT_TRUE(classic.isInUsing);
    EXPECT_TRUE(classic.isSelected());
    EXPECT_TRUE(shown(classic.inuseImage));
    EXPECT_TRUE(shown(classic.ownedImage));
    EXPECT_FALSE(shown(classic.coinImage));
    EXPECT_FALSE(shown(classic.useImage));
    for (int id = 2; id <= 20; ++id) {
        BallGridItem& item = cell(id);
        const auto config = ZavGameConfig::instance->GetBallDataWithId(id);
        EXPECT_EQ(item.coinText->text(), std::to_string(config->price)) << id;
        EXPECT_TRUE(item.coinImage && item.coinImage->gameObject().activeSelf()) << id;
        EXPECT_TRUE(item.lockImage->gameObject().activeSelf()) << id;
        EXPECT_FALSE(item.ownedImage->gameObject().activeSelf()) << id;
        EXPECT_FALSE(item.useImage->gameObject().activeSelf()) << id;
        EXPECT_FALSE(item.inuseImage->gameObject().activeSelf()) << id;
        EXPECT_FALSE(item.isSelected()) << id;
        EXPECT_TRUE(item.ballImage->overrideSprite.texture) << "Ball/" << config->image;
    }
    EXPECT_EQ(previewMaterial(), material(1));
}

TEST_F(BallStoreTest, ThePreviewBallTurnsAboutItsOwnRightAxis) {
    openStore();
    engine::Transform& ball = StoreLayerManager::s_instance->ball->transform();
    const glm::quat before = ball.localRotation();
    frames(60);
    // Multiplying on the right turns about the ball's own axis rather than its parent's. 60 frames
    // make 30 degrees, half a degree a frame.
    const glm::quat expected = before * glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle between the two, so 0.9999 allows about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(ball.localRotation(), expected)), 0.9999f);
}

// With exactly the price a skin is bought and the wallet is empty; a coin short the store
// refuses at the press, before any dialog. Ball 2 costs 250, ball 3 300.
TEST_F(BallStoreTest, BuyingTakesExactlyThePriceAndRefusesOneCoinShort) {
    const struct {
        const char* name;
        int ball;
        int price;
        std::int64_t coins;
        bool bought;
    } cases[] = {{"exactly the price", 2, 250, 250, true}, {"one coin short", 3, 300, 299, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCoins(c.coins);
        openStore();
        // The cases share one player, so the purchase of the first is still in the ledger in the
        // second; the checks look at the change.
        const std::int64_t rowsBefore = unlockRows();
        tap(cell(c.ball), StoreTemplates::BUY_BUTTON);
        if (!c.bought) {
            EXPECT_EQ(confirmDialog(), nullptr);
            EXPECT_EQ(message(), "Coins NOT Enough");
            EXPECT_EQ(unlockRows(), rowsBefore);
            EXPECT_EQ(DataPlayer::getInstance().getNumCoin(), c.coins);
            EXPECT_FALSE(DataDress::getInstance().HasBall(c.ball));
            continue;
        }
        PanelConfirm* confirm = confirmDialog();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->content->text(), "Spend " + std::to_string(c.price) + " coins to buy?");
        EXPECT_EQ(unlockRows(), rowsBefore) << "nothing is paid before the confirmation";
        tap(*GameObject::find("ButtonConfirm"));
        EXPECT_EQ(DataPlayer::getInstance().getNumCoin(), 0);
        ASSERT_EQ(unlockRows(), rowsBefore + 1);
        // The newest row comes first. For ball 2 it holds a change of -250 and a balance
        // afterwards of 0, and the checksum must match one computed from those same values.
        SqliteStatement row = con().prepare(
            "SELECT delta, result, checksum FROM t_booking WHERE event = 41 ORDER BY id DESC");
        ASSERT_TRUE(row.step());
        EXPECT_EQ(row.getInt64(0), -c.price);
        EXPECT_EQ(row.getInt64(1), 0);
        EXPECT_EQ(row.getText(2), DataBooking::checksum(BookingEventType::BALL_UNLOCK,
                                                        MoneyType::COIN, -c.price, 0));
        EXPECT_TRUE(DataDress::getInstance().HasBall(c.ball));
        // Owned now, offering its use control; the ball in use has not changed.
        EXPECT_TRUE(shown(cell(c.ball).useImage));
        EXPECT_TRUE(shown(cell(c.ball).ownedImage));
        EXPECT_FALSE(shown(cell(c.ball).coinImage));
        EXPECT_FALSE(shown(cell(c.ball).inuseImage));
        EXPECT_EQ(ZavGameConfig::GetInUsingBall(), 1);
        EXPECT_TRUE(shown(cell(1).inuseImage));
    }
}

// Two confirm dialogs for one skin (or coins spent between the press and the confirmation)
// must never charge twice or below the price: the confirmation asks again.
TEST_F(BallStoreTest, TheConfirmationChecksOwnershipAndTheBalanceAgain) {
    setCoins(600);
    openStore();
    // Pressing twice before a frame runs opens two dialogs for the same skin, and both are
    // gathered from the popup layer below.
    cell(2).PressBuyBall();
    cell(2).PressBuyBall();
    frames(1);
    std::vector<PanelConfirm*> dialogs;
    for (GameObject* child : UIController::popupLayer().children())
        if (auto* panel = child->getComponent<PanelConfirm>())
            dialogs.push_back(panel);
    ASSERT_EQ(dialogs.size(), 2u);
    dialogs[0]->PressConfirm();
    dialogs[1]->PressConfirm();
    // 600 - 250 = 350: the first confirmation paid, and the second found the ball owned and took
    // nothing.
    EXPECT_EQ(DataPlayer::getInstance().getNumCoin(), 350);
    EXPECT_EQ(unlockRows(), 1);
    EXPECT_EQ(message(), "") << "the second confirmation is silent";

    // Ball 3 costs 300: confirmed after 51 coins went elsewhere, only 299 are left.
    cell(3).PressBuyBall();
    ASSERT_NE(confirmDialog(), nullptr);
    // The dialog was opened with 350 coins, enough for the price of 300; this takes 51 away while
    // it waits.
    setCoins(299);
    confirmDialog()->PressConfirm();
    frames(1);
    EXPECT_EQ(message(), "Coins NOT Enough");
    EXPECT_EQ(unlockRows(), 1);
    EXPECT_FALSE(DataDress::getInstance().HasBall(3));
    EXPECT_EQ(DataPlayer::getInstance().getNumCoin(), 299);
}

TEST_F(BallStoreTest, TheUseControlPutsAnOwnedSkinInUseAndTapsOnlyPreview) {
    DataDress::getInstance().Unlock(DressType::BALL, 2);
    openStore();
    EXPECT_TRUE(shown(cell(2).useImage));

    // A tap on a cell previews its skin, owned or not, and leaves the ball in use alone.
    tap(*part(cell(5).gameObject(), "BallImage"));
    EXPECT_TRUE(cell(5).isSelected());
    EXPECT_FALSE(cell(1).isSelected());
    EXPECT_EQ(previewMaterial(), material(5));
    EXPECT_EQ(ZavGameConfig::GetInUsingBall(), 1);

    tap(cell(2), StoreTemplates::USE_BUTTON);
    EXPECT_EQ(ZavGameConfig::GetInUsingBall(), 2);
    EXPECT_EQ(StorePageManager::s_instance->currentInuseBall, 2);
    EXPECT_TRUE(shown(cell(2).inuseImage));
    EXPECT_FALSE(shown(cell(2).useImage));
    EXPECT_TRUE(cell(2).isSelected()) << "the skin put in use is selected";
    EXPECT_EQ(previewMaterial(), material(2));
    // Only one skin is in use, so ball 1 drops its mark and offers the use control again.
    EXPECT_TRUE(shown(cell(1).useImage));
    EXPECT_FALSE(shown(cell(1).inuseImage));

    // Use on the ball in use, and buy on an owned skin, do nothing: not even a dialog.
    cell(2).UseBall();
    cell(1).PressBuyBall();
    frames(1);
    EXPECT_EQ(ZavGameConfig::GetInUsingBall(), 2);
    EXPECT_EQ(confirmDialog(), nullptr);
    EXPECT_EQ(message(), "");
}

TEST_F(BallStoreTest, TheGiftVideoPaysOnceWhenWatchedToItsEnd) {
    const struct {
        const char* name;
        bool ads;
        bool watch;
        std::int64_t paid;
        const char* message;
    } cases[] = {
        {"no video", false, false, 0, "ad not available"},
        {"closed early", true, false, 0, ""},
        {"watched to its end", true, true, 180, "Received 180 Coins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case must run before ads are started, as it expects no video; once started
        // they stay on for the cases after it.
        if (c.ads && !ads)
            startAds();
        openStore();
        play(1.0);  // the next video loads after the last one closed
        const std::int64_t before = DataPlayer::getInstance().getNumCoin();
        const int touches = analytics("reward_ad_touch");
        tap(*GameObject::find("GiftButton"));
        EXPECT_EQ(analytics("reward_ad_touch"), touches + 1);
        if (c.ads) {
            ASSERT_NE(ads->fullScreen(), nullptr);
            c.watch ? watchVideo() : closeVideoEarly();
        }
        play(0.5);
        EXPECT_EQ(DataPlayer::getInstance().getNumCoin(), before + c.paid);
        // This is a total over the cases so far, so the one that pays has to come last: a later
        // case would still find its row.
        EXPECT_EQ(ledger("event = 33"), c.paid > 0 ? 1 : 0);
        EXPECT_EQ(message(), c.message);
    }
}

TEST_F(BallStoreTest, TheMenuOpensTheStoreWithoutItsBannerAndItsReturnGoesBack) {
    // Ads are started before the menu loads, so that it has a banner to show and the store one to
    // take away.
    startAds();
    ASSERT_TRUE(engine->scenes().loadNow("StartScene"));
    frames(3);
    ASSERT_NE(ads->bannerOnScreen(), nullptr);
    tap(*GameObject::find("BallsButton"));
    frames(1);
    ASSERT_EQ(engine->scenes().activeSceneName(), "BallScene");
    EXPECT_EQ(ads->bannerOnScreen(), nullptr);
    tap(*GameObject::find("ReturnButton"));
    frames(1);
    EXPECT_EQ(engine->scenes().activeSceneName(), "StartScene");
}

}  // namespace
}  // namespace quarzo::testing_game
