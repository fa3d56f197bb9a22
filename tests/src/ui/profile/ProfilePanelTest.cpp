/*
 * Drives the profile panel end to end: taps and typed text go in, and the tests check the widgets,
 * the player data, the database, notifications, sounds, analytics and requests to a scripted
 * server. SetUp logs the player in as uid 7 before a test begins, which already uploads one
 * snapshot. Tests then open the panel, act through the helpers, which step frames so that input
 * and layout are processed, and close it, which uploads a snapshot if something changed. The last
 * test replaces the server script to cover account recovery.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "ads/AdController.h"
#include "audio/Global.h"
#include "common/GenericDictionary.h"
#include "common/NotificationCenter.h"
#include "common/PercentEncoding.h"
#include "config/ZavGameConfig.h"
#include "data/DBController.h"
#include "data/DataPlayer.h"
#include "demo/UIFinger.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/AdService.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/EventController.h"
#include "online/ProfileController.h"
#include "ui/AvatarGridItem.h"
#include "ui/MessageDialog.h"
#include "ui/NickName.h"
#include "ui/PanelSettings.h"
#include "ui/PlayerBadge.h"
#include "ui/ProfilePanelTemplate.h"
#include "ui/SettingsPanelTemplate.h"
#include "ui/UIController.h"
#include "ui/UIKit.h"

namespace quarzo {
namespace {

namespace ui = engine::ui;
using engine::GameObject;
using testing_http::Action;
using testing_http::Request;
using Panel = ProfilePanelTemplate;

// Counts one notification and keeps the parameters it came with.
struct Listener {
    // Registers its own address, so a Listener must stay where it was built; a copy would not be
    // registered itself, yet would unregister the original when destroyed.
    explicit Listener(const char* name) : name(name) {
        NotificationCenter::getInstance().Register(name, DelegateNoti(this, &Listener::heard));
    }
    ~Listener() {
        // Passes an equal delegate, the same object and method, so that the centre can find the
        // entry to remove.
        NotificationCenter::getInstance().UnRegister(name, DelegateNoti(this, &Listener::heard));
    }
    // Records -1 when there is no dictionary or it has no id, so the length of ids still counts
    // the notifications.
    void heard(GenericDictionary* param) {
        ids.push_back(param && param->ContainsKey("id") ? param->GetValue<int>("id") : -1);
    }
    const char* name;
    std::vector<int> ids;
};

// The panel on a fresh store with the real profile sync (logged in against a scripted
// server), the real configuration and dialogs, and a silent audio device that records plays.
class ProfilePanelTest : public testing_online::OnlineFixture {
  protected:
    // Order matters here: the sink, preferences and server script are in place before the engine
    // opens, and the audio subsystem before the components are added. The login request can then
    // be answered during the first step.
    void SetUp() override {
        OnlineFixture::SetUp();
        sink = std::make_shared<engine::MemoryAnalyticsSink>();
        engine::AnalyticsSink::install(sink);
        engine::Preferences::setFile({});
        server->setScript([](const Request& r) {
            if (r.path == "/quarzo/login")
                return Action::reply(R"({"ret":0,"uid":7,"did":9})");
            return Action::reply(R"({"ret":0})");
        });
        openEngine();
        // Ownership of the device moves to the engine, so a plain pointer is taken first to read
        // the recorded calls later.
        auto device = std::make_unique<engine::NullAudioDevice>();
        audio = device.get();
        engine->addSubsystem<engine::AudioSubsystem>(std::move(device));
        Global::ensure();
        holder().addComponent<EventController>();
        holder().addComponent<DBController>();
        profile = &holder().addComponent<ProfileController>();
        holder().addComponent<UIController>();
        canvas = &ui::createCanvas("Canvas").gameObject();
        step(0.1);  // the store opens, the login and its snapshot are answered
        finger.emplace(*engine);
    }
    // The finger was built on the engine, so it goes before the base class tears that down.
    // Installing a new sink afterwards keeps later events out of this test's record.
    void TearDown() override {
        finger.reset();
        OnlineFixture::TearDown();
        engine::AnalyticsSink::install(std::make_shared<engine::MemoryAnalyticsSink>());
    }

    // The panel, shown; its first frame builds the grid.
    PanelSettings& openPanel() {
        // The panel is built on the first call and reused afterwards, so reopening it exercises
        // the enabling of an existing panel and not a new construction.
        if (!root)
            root = &Panel::build(canvas);
        root->setActive(true);
        step(1.0 / 60.0);
        return *root->getComponent<PanelSettings>();
    }
    // Fails the test if no object of that name can be tapped. ASSERT_TRUE returns from this helper
    // alone, so the calling test carries on after such a failure.
    void tap(const std::string& name) {
        ASSERT_TRUE(finger->tap(name)) << name << " is not on screen";
        // Updates the finger ahead of the engine in each of three frames, so that the engine sees
        // the press and the release in separate frames.
        for (int i = 0; i < 3; ++i) {
            finger->update();
            step(1.0 / 60.0);
        }
    }
    // Sends text as keyboard input and not to a particular field, so a field must have the focus
    // beforehand.
    void type(const std::string& text) {
        engine->input().text(text);
        step(1.0 / 60.0);
    }
    // Steps after each key, so that one character is removed per frame.
    void backspaces(int count) {
        for (int i = 0; i < count; ++i) {
            engine->input().keyDown(engine::Key::Backspace);
            step(1.0 / 60.0);
        }
    }
    void closePanel() { tap(Panel::CLOSE_BUTTON); }

    // Collects the ids whose cell has both its flag and its visible mark set, so a cell where the
    // two disagree is left out. Ids without a cell are skipped; 99 is simply an upper bound well
    // above the 16 configured avatars.
    std::vector<int> markedCells() const {
        std::vector<int> marked;
        for (int id = 1; id <= 99; ++id)
            if (AvatarGridItem* item = cell(id);
                item && item->isInUsing && item->selectImage->gameObject().activeSelf())
                marked.push_back(id);
        return marked;
    }
    static AvatarGridItem* cell(int id) {
        GameObject* o = GameObject::find(AvatarGridItem::cellName(id));
        return o ? o->getComponent<AvatarGridItem>() : nullptr;
    }
    static std::string spriteOf(const ui::Image& image) { return image.activeSprite().name; }
    // Each comparison adds 0 or 1. The total covers all plays since SetUp, so tests compare it
    // with an earlier count.
    int buttonSounds() const {
        int n = 0;
        for (const auto& call : audio->calls())
            n += call.kind == engine::NullAudioDevice::CallKind::Play &&
                 call.clip.find("button") != std::string::npos;
        return n;
    }
    // The profile form of the latest snapshot request, as name=value pairs decoded.
    std::string snapshotValue(const std::string& key) const {
        // Reads the most recent request only, so a test must first step until the upload it means
        // has been sent.
        const auto requests = server->requestsTo("/quarzo/snapshot");
        if (requests.empty())
            return "";
        const std::string& body = requests.back().body;
        std::size_t at = 0;
        while (at < body.size()) {
            // Without a further '&' the last pair runs to the end of the body. In
            // avatar=5&uname=Ace the first pair ends at 8 and the next starts at 9; after the
            // second, at lies past the end and the loop stops.
            std::size_t end = body.find('&', at);
            if (end == std::string::npos)
                end = body.size();
            const std::string pair = body.substr(at, end - at);
            const std::size_t eq = pair.find('=');
            if (pair.substr(0, eq) == key)
                return percentDecode(pair.substr(eq + 1)).value_or("");
            at = end + 1;
        }
        return "";
    }
    // Lists the texts of message dialogs directly below the popup layer, in child order. Other
    // popups are passed over, and an empty result means that no message is open.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (GameObject* o : UIController::popupLayer().children())
            if (auto* dialog = o->getComponent<MessageDialog>(); dialog && dialog->message)
                texts.push_back(dialog->message->text());
        return texts;
    }
    // Counts events of that name whose first parameter equals adKey. The name is compared first,
    // so the parameter is read as a string only for matching events; one with another type there
    // would throw.
    int analytics(const std::string& name, const std::string& adKey) const {
        int n = 0;
        for (const auto& e : sink->events)
            n += e.name == name && e.parameters &&
                 std::get<std::string>(e.parameters->at(0).second) == adKey;
        return n;
    }

    std::shared_ptr<engine::MemoryAnalyticsSink> sink;
    // Not owned: the engine's audio subsystem holds the device, so this is valid only while the
    // engine lives.
    engine::NullAudioDevice* audio = nullptr;
    ProfileController* profile = nullptr;
    GameObject* canvas = nullptr;
    GameObject* root = nullptr;
    // Optional because it can only be built once the engine exists and must be dropped before the
    // engine is.
    std::optional<UIFinger> finger;
};

TEST_F(ProfilePanelTest, TheGridHoldsEveryConfiguredAvatarInOrderAndMarksTheOneInUse) {
    PanelSettings& panel = openPanel();
    GameObject* grid = panel.avatarsScrollView.get();
    ASSERT_NE(grid, nullptr);
    std::vector<int> ids;
    for (GameObject* child : grid->children())
        ids.push_back(child->getComponent<AvatarGridItem>()->avatarCfg->id);
    std::vector<int> configured;
    for (const AvatarConfig& a : ZavGameConfig::instance->avatarsCfg)
        configured.push_back(a.id);
    // Comparing the vectors checks order as well as content: a missing, extra or swapped cell
    // fails.
    EXPECT_EQ(ids, configured);
    EXPECT_EQ(ids.size(), 16u);
    EXPECT_EQ(markedCells(), std::vector<int>{1}) << "a new player has avatar 1";
    EXPECT_EQ(spriteOf(*panel.imageProfile), "Sprites/avatars/1");
    EXPECT_EQ(spriteOf(*cell(12)->imageIcon), "Sprites/avatars/12");
    EXPECT_FALSE(panel.editNicknameNode->activeSelf());
    EXPECT_FALSE(panel.nicknameInvalid->enabled());
    EXPECT_FALSE(panel.nicknameRules->enabled());
}

TEST_F(ProfilePanelTest, AnyAvatarCanBeChosenByATapWhichStoresAndAnnouncesIt) {
    PanelSettings& panel = openPanel();
    // The menu chip exists before the avatar changes, so its new picture must come from following
    // the change and not from being built afterwards.
    GameObject& chip = PlayerBadge::menuChip(*canvas);
    step(1.0 / 60.0);
    Listener used(NotificationCenter::AVATAR_USE);
    // Guards the premise of the test: if avatar 16 were free, choosing it would prove nothing
    // about locking.
    ASSERT_GT(ZavGameConfig::instance->GetAvatarCfg(16)->price, 0);
    const int soundsBefore = buttonSounds();
    tap(AvatarGridItem::cellName(16));  // the dearest one: nothing is locked
    EXPECT_EQ(used.ids, std::vector<int>{16});
    EXPECT_EQ(DataPlayer::getInstance().Avatar(), 16);
    // Asks the database directly, since the getter above could be answered from memory.
    EXPECT_EQ(con().queryInt64("SELECT val FROM t_player WHERE name = 'avatar'"), 16);
    EXPECT_EQ(markedCells(), std::vector<int>{16});
    EXPECT_EQ(spriteOf(*panel.imageProfile), "Sprites/avatars/16");
    ui::Image* chipAvatar = nullptr;
    for (GameObject* o : chip.children())
        if (o->name() == "PlayerAvatar")
            chipAvatar = o->getComponent<ui::Image>();
    ASSERT_NE(chipAvatar, nullptr);
    EXPECT_EQ(spriteOf(*chipAvatar), "Sprites/avatars/16") << "the menu follows";
    EXPECT_TRUE(panel.changedProfile);
    EXPECT_EQ(buttonSounds(), soundsBefore + 1);

    // The avatar in use again: the click, and nothing else.
    panel.changedProfile = false;
    // The flag was cleared just before, so if this tap counted as a change it would be set again.
    tap(AvatarGridItem::cellName(16));
    EXPECT_EQ(buttonSounds(), soundsBefore + 2);
    EXPECT_EQ(used.ids, std::vector<int>{16});
    EXPECT_FALSE(panel.changedProfile);
}

TEST_F(ProfilePanelTest, TheEditorRefusesABadNameKeepsItOpenAndStoresAGoodOneTrimmed) {
    PanelSettings& panel = openPanel();
    Listener renamed(NotificationCenter::CHANGE_NICKNAME);
    const std::string before = DataPlayer::getInstance().Uname();
    tap(Panel::EDIT_BUTTON);
    EXPECT_TRUE(panel.isEditing());
    EXPECT_FALSE(panel.nicknameNode->activeSelf());
    EXPECT_FALSE(panel.avatarsNode->activeSelf());
    EXPECT_TRUE(panel.nicknameRules->enabled());
    EXPECT_EQ(panel.nicknameRules->text(), Panel::RULES_TEXT);
    ASSERT_TRUE(panel.inputNickname->isFocused()) << "the editor opens ready to type";

    // Three characters, so the length is fine and the exclamation mark alone makes the name
    // invalid.
    type("ab!");
    tap(Panel::CONFIRM_BUTTON);
    EXPECT_TRUE(panel.isEditing());
    EXPECT_TRUE(panel.nicknameInvalid->enabled());
    EXPECT_EQ(panel.nicknameInvalid->text(), "Oops! That name won't work.");
    EXPECT_EQ(DataPlayer::getInstance().Uname(), before);
    // A refused name must leave no trace: the stored name, the notification and the changed flag
    // are all checked.
    EXPECT_TRUE(renamed.ids.empty());
    EXPECT_FALSE(panel.changedProfile);

    tap(Panel::CANCEL_BUTTON);
    EXPECT_FALSE(panel.isEditing());
    EXPECT_FALSE(panel.nicknameInvalid->enabled());
    EXPECT_TRUE(panel.nicknameNode->activeSelf());
    EXPECT_TRUE(panel.avatarsNode->activeSelf());
    EXPECT_EQ(DataPlayer::getInstance().Uname(), before);

    tap(Panel::EDIT_BUTTON);
    EXPECT_EQ(panel.inputNickname->text(), "ab!") << "the field keeps what it held";
    // Removes the three characters of ab! left in the field; otherwise the new text would be added
    // to them and be refused again.
    backspaces(3);
    // Seven characters with the blanks, stored as the three of Ace.
    type("  Ace  ");
    tap(Panel::CONFIRM_BUTTON);
    EXPECT_FALSE(panel.isEditing());
    EXPECT_EQ(DataPlayer::getInstance().Uname(), "Ace");
    EXPECT_EQ(con().queryText("SELECT str FROM t_player WHERE name = 'uname'"), "Ace");
    EXPECT_EQ(renamed.ids, std::vector<int>{-1}) << "sent once, with no dictionary";
    EXPECT_TRUE(panel.changedProfile);
}

TEST_F(ProfilePanelTest, TheFieldTakesFourteenCharacters) {
    PanelSettings& panel = openPanel();
    tap(Panel::EDIT_BUTTON);
    // Of 26 letters the first 14 are kept and the rest dropped, so the field itself prevents a
    // name too long for the rule and the confirm succeeds.
    type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(panel.inputNickname->text(), "abcdefghijklmn");
    tap(Panel::CONFIRM_BUTTON);
    EXPECT_EQ(DataPlayer::getInstance().Uname(), "abcdefghijklmn");
}

TEST_F(ProfilePanelTest, NickNameTextsShowTheNameAndFollowEveryChangeWhileEnabled) {
    ui::Text& shown = UIKit::label(*canvas, "");
    shown.gameObject().addComponent<NickName>();
    // Disabled before the first frame, this second label shows whether a text is refreshed while
    // it is not listening.
    ui::Text& hidden = UIKit::label(*canvas, "");
    hidden.gameObject().addComponent<NickName>();
    hidden.gameObject().setActive(false);
    step(1.0 / 60.0);
    const std::string before = DataPlayer::getInstance().Uname();
    EXPECT_EQ(shown.text(), before);

    openPanel();
    tap(Panel::EDIT_BUTTON);
    type("Rim Rocker");
    tap(Panel::CONFIRM_BUTTON);
    EXPECT_EQ(shown.text(), "Rim Rocker");
    EXPECT_EQ(hidden.text(), before) << "a disabled text does not listen";
    hidden.gameObject().setActive(true);
    // Checked without a step in between, so the refresh has to happen within setActive.
    EXPECT_EQ(hidden.text(), "Rim Rocker") << "it refreshes when enabled";
    const auto observers = [] {
        return NotificationCenter::getInstance().ObserverCount(NotificationCenter::CHANGE_NICKNAME);
    };
    // A relative count, because other objects may observe the same notification.
    const std::size_t listening = observers();
    shown.gameObject().setActive(false);
    EXPECT_EQ(observers(), listening - 1) << "a text stops listening when disabled";
}

TEST_F(ProfilePanelTest, ClosingAfterAChangeUploadsOneSnapshotAndClosingWithoutNone) {
    // The baseline is taken after login, so the later checks count uploads caused by the panel.
    const int afterLogin = requestsTo("/snapshot");
    ASSERT_EQ(afterLogin, 1) << "the login's own";

    openPanel();
    closePanel();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(requestsTo("/snapshot"), afterLogin) << "nothing changed";

    openPanel();
    tap(AvatarGridItem::cellName(5));
    closePanel();
    // Gives the upload time to be sent and answered before the request and its reply are examined.
    step(0.1);
    EXPECT_EQ(requestsTo("/snapshot"), afterLogin + 1);
    EXPECT_EQ(server->requestsTo("/quarzo/snapshot").back().target, "/quarzo/snapshot?uid=7");
    EXPECT_EQ(snapshotValue("avatar"), "5");
    // Equal numbers mean that the reply belongs to the latest upload started, and not to the one
    // from login.
    EXPECT_EQ(profile->lastSnapshotReply().serial, profile->snapshotsStarted());
    EXPECT_TRUE(profile->lastSnapshotReply().stored);

    openPanel();  // enabling again forgets the change
    closePanel();
    EXPECT_EQ(requestsTo("/snapshot"), afterLogin + 1);

    openPanel();
    tap(Panel::EDIT_BUTTON);
    type("Net Ninja");
    tap(Panel::CONFIRM_BUTTON);
    closePanel();
    step(0.1);
    EXPECT_EQ(requestsTo("/snapshot"), afterLogin + 2);
    EXPECT_EQ(snapshotValue("uname"), "Net Ninja");
    // Only the name changed this time, yet the avatar is sent too: a snapshot carries the profile
    // and not just the difference.
    EXPECT_EQ(snapshotValue("avatar"), "5");

    // Closing in the middle of an edit stores nothing and leaves the editor closed.
    openPanel();
    tap(Panel::EDIT_BUTTON);
    // Typed but never confirmed, so neither the name nor the number of requests may change.
    type("x");
    closePanel();
    EXPECT_EQ(requestsTo("/snapshot"), afterLogin + 2);
    EXPECT_EQ(DataPlayer::getInstance().Uname(), "Net Ninja");
    EXPECT_FALSE(openPanel().isEditing());
}

TEST_F(ProfilePanelTest, AnUnknownStoredAvatarMarksNoCellAndKeepsTheDesignedPicture) {
    // Set before the panel opens, with an id that no configured avatar has, so the grid is built
    // with nothing to mark.
    DataPlayer::getInstance().setAvatar(99);
    PanelSettings& panel = openPanel();
    EXPECT_TRUE(markedCells().empty());
    // No texture in the override leaves the image with the sprite it was designed with, which is
    // the one checked next.
    EXPECT_FALSE(panel.imageProfile->overrideSprite.texture);
    EXPECT_EQ(spriteOf(*panel.imageProfile), "Sprites/icons/user");
}

TEST_F(ProfilePanelTest, TheSettingsRowOpensThePanelInPlaceOfTheSettings) {
    GameObject& settings = SettingsPanelTemplate::build(canvas);
    step(1.0 / 60.0);
    tap(PlayerBadge::SETTINGS_ENTRY);
    // The layer is created by the tap on the settings row, so it can only be looked up afterwards.
    GameObject* layer = GameObject::find(Panel::LAYER);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(settings.activeSelf());
    ASSERT_NE(cell(1), nullptr);
    tap(Panel::CLOSE_BUTTON);
    EXPECT_FALSE(layer->activeSelf());
    EXPECT_TRUE(settings.activeSelf());
}

TEST_F(ProfilePanelTest, TheUnlockVideoWithoutAnAdSaysSoAndWithOneEndsInAMessage) {
    openPanel();
    AvatarGridItem& item = *cell(3);
    // Called directly, since a tap on a cell chooses the avatar. Neither the ad service nor the ad
    // controller has been added yet, so this is the case with no ad to show.
    item.watchAd();
    step(1.0 / 60.0);
    EXPECT_EQ(analytics("reward_ad_touch", "shop_avatars_unlock"), 1);
    EXPECT_EQ(analytics("reward_ad_cant_watch", "shop_avatars_unlock"), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"Trying to find Ad"});
    EXPECT_TRUE(logged("ShopAvatars.watchAd"));

    engine::AdSimulation quick;
    // Equal minimum and maximum make the loading time exactly 0.5 s, so the fixed waits below are
    // sufficient on every run.
    quick.minLatency = quick.maxLatency = 0.5;
    quick.rewardedVideoSeconds = 1.0;
    auto& ads = engine->addSubsystem<engine::AdService>(*engine, quick);
    holder().addComponent<AdController>();
    step(3.0);  // the message closes itself, the ads load
    ASSERT_TRUE(messages().empty());

    // The unwatched case comes first because analytics events accumulate: the completed count must
    // still be 0 after it and reach 1 after the watched one.
    const struct {
        bool watched;
        std::vector<std::string> shown;
    } cases[] = {{false, {}}, {true, {"Avatars Unlocked"}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(AdController::instance->isRewardedAdLoaded());
        item.watchAd();
        step(1.0 / 60.0);
        ASSERT_NE(ads.fullScreen(), nullptr);
        // Steps until the simulated video grants its reward; the unwatched case skips this and
        // closes the ad early.
        while (c.watched && !ads.fullScreen()->rewardEarned)
            step(1.0 / 60.0);
        ads.closeFullScreen();
        step(0.3);  // the close arrives, the grant follows 0.1 s later
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(analytics("reward_ad_complete", "shop_avatars_unlock"), c.watched ? 1 : 0);
        step(2.0);  // the next video loads
    }
    // Across both cases the stored avatar and the marked cell stay those of a new player.
    EXPECT_EQ(DataPlayer::getInstance().Avatar(), 1) << "a video changes nothing stored";
    EXPECT_EQ(markedCells(), std::vector<int>{1});
}

}  // namespace
}  // namespace quarzo

namespace quarzo {
namespace {

// The account section: the recovery code shown once on request, and a code entered here that
// takes the account over (or is refused).
TEST_F(ProfilePanelTest, TheAccountSectionShowsTheRecoveryCodeOnceAndRestoresWithACode) {
    const std::string code = "ABCDE-FGHJK-MNPQR-STVWX-YZ012";
    // The script below captures these by reference, so each case can change the next reply without
    // installing a new script.
    std::string recoverReply;
    int recoverStatus = 200;
    // Replaces the script from SetUp. The login has already been answered by then, so the player
    // is still uid 7 and paths other than the two recovery ones get a plain success.
    server->setScript([&](const Request& r) {
        if (r.path == "/quarzo/recovery_code")
            return Action::reply(R"({"ret":0,"code":")" + code + "\"}");
        if (r.path == "/quarzo/recover")
            return Action::reply(recoverReply, recoverStatus);
        return Action::reply(R"({"ret":0})");
    });
    PanelSettings& panel = openPanel();
    EXPECT_FALSE(panel.accountNode->activeSelf());
    tap(Panel::ACCOUNT_BUTTON);
    EXPECT_TRUE(panel.accountNode->activeSelf());
    EXPECT_FALSE(panel.avatarsNode->activeSelf()) << "in place of the grid";
    tap(Panel::SHOW_CODE_BUTTON);
    step(0.1);
    // Exactly one request: opening the section does not ask for the code, the button does.
    ASSERT_EQ(requestsTo("/recovery_code"), 1);
    EXPECT_EQ(panel.recoveryText->text(), code);
    // The code gives access to the account, so it must not appear in any captured log line.
    for (const auto& line : logLines)
        EXPECT_EQ(line.find(code), std::string::npos) << line;
    closePanel();
    openPanel();
    EXPECT_EQ(panel.recoveryText->text(), "") << "shown once";
    // Clearing the label is not enough; the controller has to forget the code as well.
    EXPECT_TRUE(profile->recoveryCode().empty());
    EXPECT_FALSE(panel.accountNode->activeSelf());

    struct Case {
        const char* what;
        std::string reply;
        int status;
        std::string shown;
        std::int64_t uid;
        std::int64_t coins;
    };
    // Read before the cases run, because a refused code must leave the balance exactly as it was.
    const std::int64_t coinsBefore = DataPlayer::getInstance().getNumCoin();
    // The refusal comes first because a restore replaces the account: it still expects uid 7 and
    // the old coins, whereas afterwards the uid is 21 and the balance 900.
    const Case cases[] = {
        {"refused", R"({"ret":403,"error":"recovery code refused"})", 403,
         "That code was not accepted.", 7, coinsBefore},
        {"restored",
         R"({"ret":0,"uid":21,"did":33,"tok":"1.21.33.9.ab","profile":{"gem":4,"charge_gem":0,)"
         R"("coin":900,"uname":"Keeper","avatar":6,"dress":"{\"1\":[1,2]}","snapshot":1}})",
         200, "Account restored on this device.", 21, 900},
    };
    for (const Case& c : cases) {
        recoverReply = c.reply;
        recoverStatus = c.status;
        // The section starts closed in each round, because the panel is closed and opened again at
        // the end of the previous one.
        tap(Panel::ACCOUNT_BUTTON);
        // The tap gives the field the focus, without which the typed text would not reach it.
        tap(Panel::RECOVERY_INPUT);
        type("abcde fghjk mnpqr stvwx yz012");
        tap(Panel::RECOVER_BUTTON);
        step(0.1);
        EXPECT_EQ(panel.recoveryText->text(), c.shown) << c.what;
        EXPECT_EQ(DataPlayer::getInstance().Uid(), c.uid) << c.what;
        EXPECT_EQ(DataPlayer::getInstance().getNumCoin(), c.coins) << c.what;
        EXPECT_EQ(panel.inputRecoveryCode->text(), "") << c.what << ": the field is cleared";
        closePanel();
        openPanel();
    }
    const auto sent = server->requestsTo("/quarzo/recover");
    ASSERT_EQ(sent.size(), 2u);
    // The code travels as typed, in lower case and with its blanks sent as %20, so reading it
    // leniently is left to the server. The ampersands on both sides make sure that the whole value
    // is compared.
    EXPECT_NE(sent[0].target.find("&code=abcde%20fghjk%20mnpqr%20stvwx%20yz012&"),
              std::string::npos)
        << sent[0].target;
    // The restored profile replaces the local one, device id included; these values come from the
    // reply of the second case.
    EXPECT_EQ(DataPlayer::getInstance().Uname(), "Keeper");
    EXPECT_EQ(DataPlayer::getInstance().Avatar(), 6);
    EXPECT_EQ(DataPlayer::getInstance().DeviceId(), 33);
}

}  // namespace
}  // namespace quarzo
