#include "scenes/GameOverlays.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "game/ZavCountDownLayer.h"
#include "game/ZavPauseLayer.h"
#include "game/ZavReviveLayer.h"
#include "game/ZavSingleOverLayer.h"
#include "scenes/OverlayParts.h"
#include "ui/LedCounter.h"
#include "ui/MessageDialogTemplate.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;
using engine::GameObject;
using overlay::fullScreen;
using overlay::slidingCard;
using overlay::statCell;
using overlay::title;
using overlay::wideButton;

namespace {

constexpr glm::vec2 kPauseCard{560, 620};
constexpr glm::vec2 kReviveCard{600, 720};
constexpr glm::vec2 kResultCard{620, 1060};

void buildCountDown(GameObject& canvas, const OverlayWords& words, GameOverlays& out) {
    GameObject& layer = fullScreen(canvas, "CountDownLayer");
    UIKit::scrim(layer, 0.25f).getComponent<ui::Image>()->raycastTarget = false;
    auto& countDown = layer.addComponent<ZavCountDownLayer>();
    ui::Text& target = UIKit::label(layer, words.countDown, UIKit::kBodySize, UIKit::title(), true);
    ui::rectOf(target.gameObject()).place({0.5f, 0.5f}, {640, 60}, {0, -160});
    countDown.targetText = &target;
    const struct {
        const char* sprite;
        glm::vec2 size;
        engine::Weak<ui::Image>* field;
    } images[] = {{"Sprites/ui/ready", {360, 120}, &countDown.readyImg},
                  {"Sprites/ui/go", {230, 140}, &countDown.goImg}};
    for (const auto& i : images) {
        ui::Image& image = UIKit::icon(layer, i.sprite, i.size);
        ui::rectOf(image.gameObject()).place({0.5f, 0.5f}, i.size, {0, 80});
        *i.field = &image;
    }
    out.countDown = &layer;
    out.countDownLayer = &countDown;
    out.countDownText = &target;
}

void buildPause(GameObject& canvas, GameOverlays& out) {
    GameObject& layer = fullScreen(canvas, "PauseLayer");
    UIKit::scrim(layer);
    out.pauseLayer = &layer.addComponent<ZavPauseLayer>();
    GameObject& card = UIKit::panel(layer, kPauseCard);
    title(card, "PAUSED", -48, UIKit::title());
    ui::Image& icon = UIKit::icon(card, "Sprites/icons/pause", {96, 96}, UIKit::cyan());
    ui::rectOf(icon.gameObject()).place({0.5f, 1}, {96, 96}, {0, -136});
    out.continueButton =
        &wideButton(card, "ContinueButton", "CONTINUE", -10, UIKit::ButtonStyle::Primary, "play");
    out.pauseReplayButton = &wideButton(card, "PauseReplayButton", "REPLAY", -130,
                                        UIKit::ButtonStyle::Secondary, "replay");
    out.pauseHomeButton =
        &wideButton(card, "PauseHomeButton", "HOME", -250, UIKit::ButtonStyle::Secondary, "home");
    out.pause = &layer;
}

void buildRevive(GameObject& canvas, const OverlayWords& words, GameOverlays& out) {
    GameObject& layer = fullScreen(canvas, "ReviveLayer");
    UIKit::scrim(layer);
    auto& revive = layer.addComponent<ZavReviveLayer>();
    ui::Image& bg = slidingCard(layer, kReviveCard, ZavReviveLayer::kRestY);
    revive.bg = &bg;
    GameObject& card = bg.gameObject();
    title(card, words.reviveTitle, -44, UIKit::warning());
    ui::Image& icon = UIKit::icon(card, "Sprites/icons/video", {150, 150}, UIKit::cyan());
    ui::rectOf(icon.gameObject()).place({0.5f, 1}, {150, 150}, {0, -130});
    ui::Text& offer = UIKit::label(card, words.reviveOffer, UIKit::kBodySize, UIKit::body());
    ui::rectOf(offer.gameObject()).place({0.5f, 0.5f}, {520, 90}, {0, 30});

    ui::Image& track = UIKit::inset(card, {440, 22}, UIKit::panelInset(), 11);
    ui::rectOf(track.gameObject()).place({0.5f, 0.5f}, {440, 22}, {0, -40});
    GameObject& barObject = ui::createUIObject("ProgressBar", &track.gameObject());
    ui::rectOf(barObject).stretch({6, 5, 6, 5});
    auto& bar = barObject.addComponent<ui::Image>();
    bar.type = ui::Image::Type::Filled;
    bar.setColor(UIKit::gold());
    bar.raycastTarget = false;
    revive.progressBar = &bar;

    out.reviveButton = &wideButton(card, "ReviveButton", words.reviveButton, -130,
                                   UIKit::ButtonStyle::Primary, "video");
    out.giveUpButton =
        &wideButton(card, "GiveUpButton", "NO, THANKS", -250, UIKit::ButtonStyle::Secondary);

    ui::Image& tip = UIKit::inset(card, {500, 64}, UIKit::hex(0xFF2E4D, 0.92f), 18);
    ui::rectOf(tip.gameObject()).place({0.5f, 0}, {500, 64}, {0, 24});
    ui::Text& tipText = UIKit::label(tip.gameObject(), "No video available right now",
                                     UIKit::kHintSize + 2, UIKit::title(), true);
    ui::rectOf(tipText.gameObject()).stretch();
    revive.noAdTip = &tip.gameObject();
    tip.gameObject().setActive(false);
    out.revive = &layer;
    out.reviveLayer = &revive;
}

void buildResult(GameObject& canvas, const OverlayWords& words, GameOverlays& out) {
    GameObject& layer = fullScreen(canvas, "OverLayer");
    UIKit::scrim(layer);
    auto& over = layer.addComponent<ZavSingleOverLayer>();
    over.dialogTemplate = [](GameObject* parent) -> GameObject& {
        return MessageDialogTemplate::build(parent);
    };
    ui::Image& bg = slidingCard(layer, kResultCard, ZavSingleOverLayer::kRestY);
    over.bg = &bg;
    GameObject& card = bg.gameObject();
    title(card, words.resultTitle, -40, UIKit::title());

    ui::Text& scoreCaption = UIKit::label(card, "SCORE", UIKit::kHintSize, UIKit::gold(), true);
    ui::rectOf(scoreCaption.gameObject()).place({0.5f, 1}, {200, 32}, {0, -116});
    ui::Text& score = ledDisplay(card, {330, 150}, 120, 3);
    ui::rectOf(*score.gameObject().parent()).place({0.5f, 1}, {330, 150}, {0, -150});
    over.scoreText = &score;

    // The record badge overlaps the display's lower edge; without a record a hint sits there.
    ui::Text& keepGoing =
        UIKit::label(card, "So close - try again!", UIKit::kBodySize, UIKit::body(), true);
    ui::rectOf(keepGoing.gameObject()).place({0.5f, 1}, {560, 60}, {0, -318});
    over.noRecordHint = &keepGoing.gameObject();
    ui::Image& record = UIKit::icon(card, "Sprites/ui/new_record", {336, 120});
    ui::rectOf(record.gameObject()).place({0.5f, 1}, {336, 120}, {0, -286});
    record.gameObject().setActive(false);
    over.recoredImage = &record;
    ui::Text& bestCaption = UIKit::label(card, "BEST", UIKit::kBodySize, UIKit::hint(), true,
                                         ui::Alignment::MiddleRight);
    ui::rectOf(bestCaption.gameObject()).place({0.5f, 1}, {160, 48}, {-88, -412});
    ui::Text& best = UIKit::label(card, "0", 40, UIKit::gold(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(best.gameObject()).place({0.5f, 1}, {160, 48}, {88, -412});
    over.bestText = &best;

    over.totalText = &statCell(card, "SHOTS", {-140, 0});
    over.fieldGoalText = &statCell(card, "BALL-INS", {140, 0});
    over.cleanShotsText = &statCell(card, "CLEAN", {-140, -116});
    over.percentText = &statCell(card, "HIT RATE %", {140, -116});

    ui::Image& coin = UIKit::icon(card, "Sprites/icons/coin", {64, 64});
    ui::rectOf(coin.gameObject()).place({0.5f, 0.5f}, {64, 64}, {-90, -222});
    ui::Text& reward = UIKit::label(card, "0", 48, UIKit::gold(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(reward.gameObject()).place({0.5f, 0.5f}, {200, 64}, {50, -222});
    over.rewarText = &reward;

    out.doubleButton =
        &wideButton(card, "DoubleButton", "x2 COINS", -318, UIKit::ButtonStyle::Primary, "video");
    over.doubleBtn = out.doubleButton;
    ui::Button& replay = UIKit::iconButton(card, "replay", 104, UIKit::frame());
    replay.gameObject().setName("ReplayButton");
    ui::rectOf(replay.gameObject()).place({0.5f, 0}, {104, 104}, {-90, 28});
    ui::Button& home = UIKit::iconButton(card, "home", 104, UIKit::frame());
    home.gameObject().setName("HomeButton");
    ui::rectOf(home.gameObject()).place({0.5f, 0}, {104, 104}, {90, 28});
    out.replayButton = &replay;
    out.homeButton = &home;
    out.result = &layer;
    out.overLayer = &over;
}

}  // namespace

OverlayWords OverlayWords::of(bool timeMode) {
    if (timeMode)
        return {"60 seconds - score all you can", "TIME'S UP!",
                "Watch a video to play 24 more seconds", "+24 SECONDS", "TIME LIMIT"};
    return {"30 balls - every miss costs one", "OUT OF BALLS!",
            "Watch a video to get 20 more balls", "+20 BALLS", "ENDLESS"};
}

GameOverlays GameOverlays::build(GameObject& canvas, bool timeMode) {
    return build(canvas, OverlayWords::of(timeMode));
}

GameOverlays GameOverlays::build(GameObject& canvas, const OverlayWords& words) {
    GameOverlays out;
    buildCountDown(canvas, words, out);
    buildPause(canvas, out);
    buildRevive(canvas, words, out);
    if (!words.resultTitle.empty())
        buildResult(canvas, words, out);
    for (GameObject* layer : {out.countDown, out.pause, out.revive, out.result})
        if (layer)
            layer->setActive(false);
    return out;
}

}  // namespace quarzo
