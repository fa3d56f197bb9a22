#include <string>

#include "common/SingleMode.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "game/GameControllerStage.h"
#include "scenes/PowerCourt.h"
#include "scenes/SceneList.h"
#include "scenes/SocialPanels.h"
#include "social/GameSDKManager.h"
#include "ui/CoinNode.h"
#include "ui/PlayerBadge.h"
#include "ui/RankPanelTemplate.h"
#include "ui/SettingsPanelTemplate.h"
#include "ui/StartUIController.h"
#include "ui/UIKit.h"

namespace quarzo {
namespace {

namespace ui = engine::ui;
using engine::GameObject;

constexpr glm::vec2 kModeButtonSize{540, 124};
constexpr float kRoundButton = 112;
constexpr float kSocialButton = 96;
constexpr glm::vec2 kSocialRow{540, 200};
constexpr float kSocialRowY = -500;
// Half the social row's share of the menu: the body's drop when the row is hidden.
constexpr float kBodyDropWithoutSocial = 64;

// The backdrop: the machine's navy fading up. The logo carries its own neon rule; a second strip
// under it doubled the line.
void backdrop(GameObject& canvas) {
    UIKit::backdrop(canvas);
}

std::string threeDigits(int value) {
    std::string s = std::to_string(value);
    return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

// The stage game's record: the most stages a run has passed.
std::string stagesRecord(int stages) {
    return "BEST " + std::to_string(stages) + (stages == 1 ? " STAGE" : " STAGES");
}

// Each level's icon is named after its level code.
std::string levelIcon(SingleMode level) {
    return "Sprites/ui/" + std::to_string(levelCode(level));
}

// A play button: the mode's icon, its name and its record.
ui::Button& modeButton(GameObject& canvas, const char* name, const char* title,
                       const std::string& icon, const std::string& record, float y) {
    ui::Button& b = UIKit::button(canvas, "", kModeButtonSize);
    b.gameObject().setName(name);
    ui::rectOf(b.gameObject()).place({0.5f, 0.5f}, kModeButtonSize, {0, y});
    ui::Image& image = UIKit::icon(b.gameObject(), icon, {96, 96});
    ui::rectOf(image.gameObject()).place({0, 0.5f}, {96, 96}, {28, 0});
    ui::Text& label =
        UIKit::label(b.gameObject(), title, 44, UIKit::title(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(label.gameObject()).place({0, 0.5f}, {300, 60}, {146, 16});
    label.shadowOffset = {0, -2};
    label.shadowColor = UIKit::hex(0x9A2E00, 0.8f);
    ui::Text& line = UIKit::label(b.gameObject(), record, 26, UIKit::hex(0xFFF1C9), true,
                                  ui::Alignment::MiddleLeft);
    ui::rectOf(line.gameObject()).place({0, 0.5f}, {360, 36}, {146, -30});
    line.shadowOffset = {0, 0};
    return b;
}

ui::Button& roundButton(GameObject& canvas, const char* name, const char* icon, const char* hint,
                        float diameter, glm::vec2 at, glm::vec4 color) {
    ui::Button& b = UIKit::iconButton(canvas, icon, diameter, color);
    b.gameObject().setName(name);
    ui::rectOf(b.gameObject()).place({0.5f, 0.5f}, {diameter, diameter}, at);
    ui::Text& label = UIKit::label(canvas, hint, UIKit::kHintSize, UIKit::hint(), true);
    ui::rectOf(label.gameObject())
        .place({0.5f, 0.5f}, {200, 36}, at - glm::vec2(0, diameter * 0.5f + 26));
    label.shadowOffset = {0, 0};
    return b;
}

void buildStartScene(engine::Engine&) {
    ui::Canvas& canvas = ui::createCanvas("StartCanvas");
    GameObject& root = canvas.gameObject();
    backdrop(root);

    // The logo, the play buttons and the round buttons: one body that sits lower when the
    // social row under it is hidden, so the menu stays balanced on the screen.
    GameObject& body = ui::createUIObject("MenuBody", &root);
    ui::rectOf(body).place({0.5f, 0.5f}, ui::Canvas::kReferenceResolution);

    ui::Image& logo = UIKit::icon(body, "Sprites/ui/logo", {640, 240});
    ui::rectOf(logo.gameObject()).place({0.5f, 0.5f}, {640, 240}, {0, 390});
    ui::Text& tagline =
        UIKit::label(body, "Swipe up. Sink it. Beat your best.", UIKit::kBodySize, UIKit::body());
    ui::rectOf(tagline.gameObject()).place({0.5f, 0.5f}, {640, 48}, {0, 214});

    // The wallet, under the banner at the right.
    ui::Image& pill = UIKit::inset(root, {200, 64}, UIKit::hex(0x0B1026, 0.8f), 32);
    ui::rectOf(pill.gameObject()).place({1, 1}, {200, 64}, {-UIKit::kScreenMargin, -124});
    ui::Image& coin = UIKit::icon(pill.gameObject(), "Sprites/icons/coin", {52, 52});
    ui::rectOf(coin.gameObject()).place({0, 0.5f}, {52, 52}, {8, 0});
    ui::Text& coins =
        UIKit::label(pill.gameObject(), "0", 34, UIKit::gold(), true, ui::Alignment::MiddleRight);
    ui::rectOf(coins.gameObject()).stretch({64, 0, 20, 0});
    coins.gameObject().addComponent<CoinNode>();
    // The player, at the left of the wallet.
    ui::rectOf(PlayerBadge::menuChip(root)).place({0, 1}, {300, 64}, {UIKit::kScreenMargin, -124});

    // The menu's panels, built hidden, so the controller can take them on creation.
    GameObject& controllerObject = ui::createUIObject("StartUIController", &root);
    auto& menu = controllerObject.addComponent<StartUIController>();

    const DataPlayer& player = DataPlayer::getInstance();
    modeButton(body, "PlayTimeButton", "TIME LIMIT", levelIcon(SingleMode::TIME),
               "BEST " + threeDigits(player.getBestTimeMode()), 96)
        .onClick.addListener([&menu] { menu.playTime(); });
    modeButton(body, "PlayEndlessButton", "ENDLESS", levelIcon(SingleMode::ARCADE),
               "BEST " + threeDigits(player.getBestArcade()), -44)
        .onClick.addListener([&menu] { menu.playEndless(); });
    modeButton(body, "PlayStageButton", "STAGES", "Sprites/ui/stage",
               stagesRecord(GameControllerStage::mostStagesPassed()), -184)
        .onClick.addListener([&menu] { menu.playStage(); });

    // Four round buttons: the store, the leaderboard, the power shooter's practice, the settings.
    const glm::vec4 dark = UIKit::frame();
    roundButton(body, "BallsButton", "ball", "BALLS", kRoundButton, {-246, -324}, dark)
        .onClick.addListener([&menu] { menu.ballsBtnCallback(); });
    roundButton(body, "RankButton", "leaderboard", "RANKING", kRoundButton, {-82, -324}, dark)
        .onClick.addListener([&menu] { menu.rankBtnCallback(); });
    openPowerCourtOnClick(
        roundButton(body, "PracticeButton", "play", "PRACTICE", kRoundButton, {82, -324}, dark));
    roundButton(body, "SettingButton", "settings", "SETTINGS", kRoundButton, {246, -324}, dark)
        .onClick.addListener([&menu] { menu.settingBtnCallback(); });

    // Like, share and friends go through the host: one row, shown where a host answers.
    GameObject& socialRow = ui::createUIObject("SocialButtons", &root);
    ui::rectOf(socialRow).place({0.5f, 0.5f}, kSocialRow, {0, kSocialRowY});
    const glm::vec4 social = UIKit::hex(0x202860);
    roundButton(socialRow, "LikeButton", "heart", "LIKE", kSocialButton, {-150, 0}, social)
        .onClick.addListener([&menu] { menu.likeBtnCallback(); });
    roundButton(socialRow, "ShareButton", "share", "SHARE", kSocialButton, {0, 0}, social)
        .onClick.addListener([&menu] { menu.shareBtnCallback(); });
    roundButton(socialRow, "FacebookButton", "user", "FRIENDS", kSocialButton, {150, 0}, social)
        .onClick.addListener([&menu] { menu.FacebookBtnCallback(); });
    menu.socialButtons = &socialRow;
    menu.menuBody = &body;
    menu.menuBodyDropWithoutSocial = kBodyDropWithoutSocial;
    socialRow.setActive(GameSDKManager::HasHost());

    // Panels over the menu: settings, then the social ones.
    GameObject& settings = SettingsPanelTemplate::build(&root);
    menu.settingLayer = &settings;
    const SocialPanels panels = SocialPanels::build(root);
    menu.facebookLayer = panels.facebook;
    menu.googleLayer = panels.google;
    menu.rankLayer = &RankPanelTemplate::build(root);
    settings.setActive(false);
}

}  // namespace
void registerStartScene(engine::SceneRegistry& scenes) {
    scenes.add("StartScene", buildStartScene);
}

}  // namespace quarzo
