#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "ads/AdController.h"
#include "audio/Global.h"
#include "data/DataPlayer.h"
#include "demo/UIFinger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AdService.h"
#include "engine/platform/HostBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "scenes/SceneList.h"
#include "social/GameSDKManager.h"
#include "ui/PanelConfirm.h"
#include "ui/ZavGame.h"
#include "ui/ZavLoadingController.h"

namespace quarzo::testing_game {
namespace {

// The real scenes from the boot scene on, with the persistent singletons that need no server.
class SceneFlowTest : public GameFixture {
  protected:
    // The finger is made last and held in an optional, since it needs the engine that the base
    // SetUp() provides.
    void SetUp() override {
        GameFixture::SetUp();
        engine::PhysicsWorld::install(*engine);
        Global::ensure();  // the game time scale that replay restores
        holder->addComponent<GameSDKManager>();
        finger.emplace(*engine);
    }
    void boot() {
        // Ads and the scene list have to be there before the boot scene loads, as it leads on to
        // the menu, which shows a banner.
        startAds();
        registerGameScenes();
        ASSERT_TRUE(engine->scenes().loadNow("Boot"));
    }
    // Frames until the scene is active; false after `limit` seconds.
    bool until(const std::string& scene, double limit = 5.0) {
        // Measured in unscaled time: a paused game has a time scale of 0, and a limit in game time
        // would never run out there.
        const double end = engine->time().unscaledTime + limit;
        while (engine->scenes().activeSceneName() != scene && engine->time().unscaledTime < end)
            frames(1);
        return engine->scenes().activeSceneName() == scene;
    }
    void tap(const std::string& name) {
        ASSERT_TRUE(finger->tap(name)) << name << " is not on screen";
        // The tap is played out over several updates, each followed by a frame so that the UI sees
        // its steps one at a time.
        for (int i = 0; i < 4; ++i) {
            finger->update();
            frames(1);
        }
    }
    std::optional<UIFinger> finger;
};

TEST_F(SceneFlowTest, BootHandsOverToTheMenuAfterHalfASecondWhichShowsTheBanner) {
    boot();
    const double bootedAt = engine->time().unscaledTime;
    ASSERT_TRUE(until("StartScene"));
    EXPECT_NEAR(engine->time().unscaledTime - bootedAt, 0.5, 0.05);
    // Counted before the menu's first frames and compared as a difference, so earlier banner
    // events do not matter.
    const int before = analytics("banner_ad");
    frames(2);
    EXPECT_EQ(analytics("banner_ad"), before + 1) << "the menu's first frame shows the banner";
    EXPECT_NE(ads->bannerOnScreen(), nullptr);
}

TEST_F(SceneFlowTest, APlayerWithoutAdsSeesNoBanner) {
    // Set before booting, so that the menu already finds it on its first frame.
    DataPlayer::getInstance().setIsRmAd(true);
    boot();
    ASSERT_TRUE(until("StartScene"));
    frames(2);
    EXPECT_EQ(ads->bannerOnScreen(), nullptr);
    // The event is still sent without a banner, with "rm" as its first parameter in place of a
    // shown ad.
    const auto& last = sink->events.back();
    EXPECT_EQ(last.name, "banner_ad");
    EXPECT_EQ(std::get<std::string>(last.parameters->at(0).second), "rm");
}

TEST_F(SceneFlowTest, ThePlayButtonsGoThroughTheLoadingSceneToTheirGame) {
    const struct {
        const char* button;
        const char* scene;
        ZavPlayMode mode;
        int level;
    } cases[] = {{"PlayTimeButton", "GameTime", ZavPlayMode::TIME, 9902},
                 {"PlayEndlessButton", "GameEndless", ZavPlayMode::ENDLESS, 9901}};
    boot();
    for (const auto& c : cases) {
        // The round before ended inside a game, so each round goes back to the menu for its
        // button.
        engine->scenes().loadScene("StartScene");
        ASSERT_TRUE(until("StartScene"));
        frames(2);
        tap(c.button);
        // The mode has to be set by the tap itself, because the loading scene picks the game from
        // it: TIME leads to GameTime and level 9902, ENDLESS to GameEndless and 9901.
        EXPECT_EQ(ZavGame::playMode, c.mode);
        ASSERT_TRUE(until("LoadingScene", 0.5));
        const double loadingAt = engine->time().unscaledTime;
        ASSERT_TRUE(until(c.scene, 3.0));
        EXPECT_NEAR(engine->time().unscaledTime - loadingAt, 1.0, 0.1);
        frames(1);
        ASSERT_NE(GameController::instance, nullptr);
        EXPECT_EQ(GameController::instance->levelCode, c.level);
        EXPECT_EQ(GameController::instance->gameStatus, Status_CountDown);
    }
}

TEST(LoadingSceneTest, NoChoiceYetMeansTheEndlessGame) {
    // The mode is static and may hold an earlier test's choice, so it is put back to zero here.
    ZavGame::playMode = static_cast<ZavPlayMode>(0);
    EXPECT_STREQ(ZavLoadingController::sceneForPlayMode(), "GameEndless");
    ZavGame::playMode = ZavPlayMode::TIME;
    EXPECT_STREQ(ZavLoadingController::sceneForPlayMode(), "GameTime");
}

TEST_F(SceneFlowTest, ReplayOfAPausedGameRestoresTheTimeScaleAndReloads) {
    boot();
    engine->scenes().loadScene("GameTime");
    ASSERT_TRUE(until("GameTime"));
    play(2.5);  // the count-down
    GameController* first = GameController::instance;
    ASSERT_EQ(first->gameStatus, Status_Normal);
    tap("PauseButton");
    ASSERT_EQ(first->gameStatus, Status_Pause);
    EXPECT_FLOAT_EQ(engine->time().timeScale, 0.0f);
    // The old controller's object is marked by name. The pointer would prove little, since a new
    // object can get the same address, but a rebuilt scene cannot contain this name.
    first->gameObject().setName("PausedGame");
    tap("PauseReplayButton");
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.0f);
    EXPECT_FALSE(engine::GameObject::find("PausedGame")) << "the scene was built again";
    ASSERT_NE(GameController::instance, nullptr);
    EXPECT_EQ(GameController::instance->gameStatus, Status_CountDown);
}

TEST_F(SceneFlowTest, PausingDuringTheCountDownDoesNothing) {
    boot();
    engine->scenes().loadScene("GameEndless");
    ASSERT_TRUE(until("GameEndless"));
    // Thirty frames are enough for the scene to run while the count-down is still going.
    frames(30);
    tap("PauseButton");
    EXPECT_FALSE(engine::GameObject::find("PauseLayer")) << "the panel stays closed";
    // The count-down must also have run on to its end, which shows that the early tap did not
    // stall it.
    play(2.5);
    EXPECT_EQ(GameController::instance->gameStatus, Status_Normal);
}

// The back key (Escape on a desktop): in play it pauses; in the menu, with no native host to
// answer "exitGame", it asks whether to quit, once however often it is pressed, and quits on yes.
TEST_F(SceneFlowTest, TheBackKeyPausesAGameAndAsksBeforeLeavingTheMenu) {
    auto back = [this] {
        engine->input().keyDown(engine::Key::Back);
        frames(2);
    };
    boot();
    engine->scenes().loadScene("GameTime");
    ASSERT_TRUE(until("GameTime"));
    back();
    EXPECT_EQ(GameController::instance->gameStatus, Status_CountDown)
        << "no pause in the count-down";
    play(2.5);
    ASSERT_EQ(GameController::instance->gameStatus, Status_Normal);
    back();
    EXPECT_EQ(GameController::instance->gameStatus, Status_Pause);

    // The menu is loaded straight from the paused game, so the back key is tried there after a
    // pause as well.
    engine->scenes().loadScene("StartScene");
    ASSERT_TRUE(until("StartScene"));
    frames(2);
    back();
    back();
    int asking = 0;
    // The search takes in hidden dialogs, and only active ones add 1. Two presses must leave a
    // single question, not one on top of another.
    for (engine::GameObject* o : engine->rootObjects())
        for (const PanelConfirm* p : o->getComponentsInChildren<PanelConfirm>(true))
            asking += p->gameObject().activeInHierarchy();
    EXPECT_EQ(asking, 1);
    EXPECT_FALSE(engine->quitRequested());
    tap("ButtonConfirm");
    EXPECT_TRUE(engine->quitRequested());
}

// A recording stand-in for the host, attached to the bridge.
void attachHost(engine::Engine& engine, std::vector<std::string>& calls) {
    // Only the method name is recorded; the first string and the arguments are dropped. The list
    // is held by reference, so the test sees calls as they come.
    engine::HostBridge::of(engine).attachHost(
        [&calls](const std::string&, const std::string& method,
                 const std::vector<engine::HostBridge::Argument>&) { calls.push_back(method); });
}

// An object by name anywhere in the scene, hidden ones too.
engine::GameObject* findAny(engine::GameObject& root, const std::string& name) {
    // Depth first without a look at the active state, which lets a test reach a panel before it
    // has been opened.
    if (root.name() == name)
        return &root;
    for (engine::GameObject* child : root.children())
        if (engine::GameObject* found = findAny(*child, name))
            return found;
    return nullptr;
}

// Like, share and friends need a host to act: a desktop build hides them; a host that joins
// (the browser page's script) brings them back, and they reach it.
TEST_F(SceneFlowTest, TheSocialButtonsShowOnlyWhereAHostAnswers) {
    boot();
    ASSERT_TRUE(until("StartScene"));
    frames(2);
    const char* const social[] = {"LikeButton", "ShareButton", "FacebookButton"};
    for (const char* name : social)
        EXPECT_FALSE(finger->visible(name)) << name;
    // The control: this button needs no host, so the others are missing for lack of one and not
    // because the menu is not up.
    EXPECT_TRUE(finger->visible("SettingButton"));

    std::vector<std::string> calls;
    attachHost(*engine, calls);
    // The host joins while the menu is already open, and one frame must be enough for the buttons
    // to follow.
    frames(1);
    for (const char* name : social)
        EXPECT_TRUE(finger->visible(name)) << name;
    tap("ShareButton");
    tap("LikeButton");
    EXPECT_EQ(calls, (std::vector<std::string>{"googleShare", "googleLike"}));

    engine::HostBridge::of(*engine).detachHost();
    frames(1);
    EXPECT_FALSE(finger->visible("ShareButton"));
}

// Every panel of the menu closes with a full touch target, clear of the screen's edges.
TEST_F(SceneFlowTest, EveryMenuPanelsCloseButtonIsATouchTargetClearOfTheEdges) {
    boot();
    ASSERT_TRUE(until("StartScene"));
    frames(2);
    const struct {
        const char* panel;
        const char* close;
    } panels[] = {{"SettingLayer", "SettingsCloseButton"}, {"RankLayer", "RankCloseButton"},
                  {"FacebookDialog", "CloseButton"},       {"GoogleDialog", "CloseButton"},
                  {"FacebookRankLayer", "CloseButton"},    {"ProfileLayer", "ProfileCloseButton"}};
    const glm::vec2 screen(engine->screenSize());
    for (const auto& p : panels) {
        engine::GameObject* panel = nullptr;
        // The panels start hidden, so they are looked up from the roots with findAny(); the first
        // match is kept.
        for (engine::GameObject* root : engine->rootObjects())
            if (!panel)
                panel = findAny(*root, p.panel);
        ASSERT_NE(panel, nullptr) << p.panel;
        panel->setActive(true);
        frames(40);  // panels that slide in have arrived
        engine::GameObject* close = nullptr;
        // Three of the panels name their button "CloseButton", so the search stays inside the
        // panel under test.
        for (engine::ui::Button* b : panel->getComponentsInChildren<engine::ui::Button>())
            if (b->gameObject().name() == p.close)
                close = &b->gameObject();
        ASSERT_NE(close, nullptr) << p.panel;
        const auto& c = engine::ui::rectOf(*close).worldCorners();
        EXPECT_GE(c[2].x - c[0].x, 96.0f - 0.01f) << p.panel;
        EXPECT_GE(c[2].y - c[0].y, 96.0f - 0.01f) << p.panel;
        EXPECT_GE(c[0].x, 48.0f - 0.01f) << p.panel;
        EXPECT_GE(c[0].y, 48.0f - 0.01f) << p.panel;
        EXPECT_LE(c[2].x, screen.x - 48.0f + 0.01f) << p.panel;
        EXPECT_LE(c[2].y, screen.y - 48.0f + 0.01f) << p.panel;
        // Closed again so that the next panel is opened and measured by itself.
        panel->setActive(false);
    }
}

TEST_F(SceneFlowTest, TheFacebookButtonLogsInFirstAndOpensThePanelOnceSignedIn) {
    std::vector<std::string> calls;
    attachHost(*engine, calls);  // the button is there only where a host answers
    boot();
    ASSERT_TRUE(until("StartScene"));
    frames(2);
    tap("FacebookButton");
    // The whole list is compared: one tap makes exactly one call, the login.
    EXPECT_EQ(calls, std::vector<std::string>{"facebookLogin"});
    EXPECT_FALSE(engine::GameObject::find("FacebookDialog")) << "not signed in: login only";
    // The host's answer comes back as a message to the manager by name, and the panel opens from
    // that answer without a second tap.
    engine::HostBridge::of(*engine).sendMessage(GameSDKManager::RECEIVER_NAME,
                                                "OnMessageFacebookLogin", "true");
    frames(2);
    EXPECT_TRUE(engine::GameObject::find("FacebookDialog"));
}

}  // namespace
}  // namespace quarzo::testing_game
