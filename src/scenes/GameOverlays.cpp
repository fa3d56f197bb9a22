/*
 * Builds the overlay layers of a game: countdown, pause, revive offer and, when the words give it
 * a title, the result card. Each builder makes a full-screen layer on the canvas, adds the layer's
 * component and fills it with widgets. Pointers to those widgets go into the component's fields,
 * into the returned GameOverlays, or both. All layers are switched off once everything is built,
 * so nothing shows until a layer is activated. No click handlers are attached to the buttons here.
 */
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
using overlay::captionedLed;
using overlay::column;
using overlay::fullScreen;
using overlay::row;
using overlay::slidingCard;
using overlay::statCell;
using overlay::title;
using overlay::wideButton;

namespace {

// Fills the layer with a light scrim, the line naming the goal of the round, and the two pictures.
// The component gets the pictures and the text; `out` also gets the text.
void buildCountDown(GameObject& canvas, const OverlayWords& words, GameOverlays& out) {
    GameObject& layer = fullScreen(canvas, "CountDownLayer");
    // The dimming takes no touches here, so it does not block what lies beneath it. The other
    // three layers leave their scrim's setting as it comes.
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
    // Both pictures are centred on the same point, 80 above the middle, so they overlap while both
    // are visible. The table points at the component's own fields, which lets one loop create and
    // hand over each picture.
    for (const auto& i : images) {
        ui::Image& image = UIKit::icon(layer, i.sprite, i.size);
        ui::rectOf(image.gameObject()).place({0.5f, 0.5f}, i.size, {0, 80});
        *i.field = &image;
    }
    out.countDown = &layer;
    out.countDownLayer = &countDown;
    out.countDownText = &target;
}

// Every card lays its rows out in a column and takes its height from them.
constexpr float kPauseWidth = 536;  // the buttons with the same margin on each side
// In these paddings x and z are the left and right margins, as innerWidth uses them; y and w are
// the vertical ones.
constexpr glm::vec4 kPausePadding{48, 48, 48, 36};
constexpr float kPauseSpacing = 24;
constexpr float kReviveWidth = 560;
constexpr glm::vec4 kRevivePadding{40, 44, 40, 32};
constexpr float kReviveSpacing = 18;
constexpr float kResultWidth = 620;
constexpr glm::vec4 kResultPadding{32, 32, 32, 28};
constexpr float kResultSpacing = 12;

// The width left for a row between the side margins: 536 - 48 - 48 = 440 for pause, 560 - 40 - 40
// = 480 for revive, 620 - 32 - 32 = 556 for the result. Rows sized with it follow a change of card
// width or padding.
float innerWidth(float width, glm::vec4 padding) {
    return width - padding.x - padding.z;
}

void buildPause(GameObject& canvas, GameOverlays& out) {
    GameObject& layer = fullScreen(canvas, "PauseLayer");
    UIKit::scrim(layer);
    out.pauseLayer = &layer.addComponent<ZavPauseLayer>();
    // 600 is just a starting height, since the column sets the final one from its rows. The same
    // goes for the 700 and 1000 of the other cards.
    GameObject& card = UIKit::panel(layer, {kPauseWidth, 600});
    card.setName("Card");
    column(card, kPausePadding, kPauseSpacing);
    const float inner = innerWidth(kPauseWidth, kPausePadding);
    ui::Text& heading = title(card, "PAUSED", 0, UIKit::title());
    ui::rectOf(heading.gameObject()).setSizeDelta({inner, 72});
    ui::Image& icon = UIKit::icon(card, "Sprites/icons/pause", {72, 72}, UIKit::cyan());
    icon.gameObject().setName("PauseIcon");
    out.continueButton =
        &wideButton(card, "ContinueButton", "CONTINUE", 0, UIKit::ButtonStyle::Primary, "play");
    out.pauseReplayButton = &wideButton(card, "PauseReplayButton", "REPLAY", 0,
                                        UIKit::ButtonStyle::Secondary, "replay");
    out.pauseHomeButton =
        &wideButton(card, "PauseHomeButton", "HOME", 0, UIKit::ButtonStyle::Secondary, "home");
    out.pause = &layer;
}

// Builds the offer to play on: the scores at stake, the offer text, the draining bar and two
// buttons. The component receives the parts that change while the layer is open; the buttons go to
// `out` alone.
void buildRevive(GameObject& canvas, const OverlayWords& words, GameOverlays& out) {
    GameObject& layer = fullScreen(canvas, "ReviveLayer");
    UIKit::scrim(layer);
    auto& revive = layer.addComponent<ZavReviveLayer>();
    // The card rests at the component's own kRestY and is also stored as its `bg`, so the builder
    // and the component agree on the resting place.
    ui::Image& bg = slidingCard(layer, {kReviveWidth, 700}, ZavReviveLayer::kRestY);
    revive.bg = &bg;
    GameObject& card = bg.gameObject();
    column(card, kRevivePadding, kReviveSpacing);
    const float inner = innerWidth(kReviveWidth, kRevivePadding);
    ui::Text& heading = title(card, words.reviveTitle, 0, UIKit::warning());
    ui::rectOf(heading.gameObject()).setSizeDelta({inner, 64});

    // What is at stake, in the HUD's digits: the score and, where the mode keeps one, the best.
    GameObject& scores = row(card, "Scores", {inner, 132});
    revive.scoreText = &captionedLed(scores, "SCORE", -112, {196, 96}, 72, UIKit::gold());
    // Caption and digits share this parent, so switching off bestGroup hides both at once. It is
    // stretched over the whole row, so the offset 124 below is still measured from the row's
    // centre.
    GameObject& best = ui::createUIObject("Best", &scores);
    ui::rectOf(best).stretch();
    revive.bestText = &captionedLed(best, "BEST", 124, {160, 72}, 72, UIKit::hint());
    revive.bestGroup = &best;

    ui::Text& offer = UIKit::label(card, words.reviveOffer, UIKit::kBodySize, UIKit::body());
    offer.gameObject().setName("ReviveOffer");
    offer.balanceLines = true;  // two even lines, never a lone word under a full one
    ui::rectOf(offer.gameObject()).place({0.5f, 1}, {inner, 84});

    // The bar that drains; the no-ad tip covers it while it shows.
    GameObject& status = row(card, "Status", {inner, 56});
    ui::Image& track = UIKit::inset(status, {440, 22}, UIKit::panelInset(), 11);
    GameObject& barObject = ui::createUIObject("ProgressBar", &track.gameObject());
    // The insets leave a margin of the track visible around the bar.
    ui::rectOf(barObject).stretch({6, 5, 6, 5});
    auto& bar = barObject.addComponent<ui::Image>();
    // A filled image draws only a fraction of its rectangle, so the bar can drain without being
    // resized.
    bar.type = ui::Image::Type::Filled;
    bar.setColor(UIKit::gold());
    bar.raycastTarget = false;
    revive.progressBar = &bar;
    // Added after the track and as large as the whole row, so it hides the bar completely.
    ui::Image& tip = UIKit::inset(status, {inner, 56}, UIKit::hex(0xFF2E4D, 0.92f), 18);
    ui::Text& tipText = UIKit::label(tip.gameObject(), "No video available right now",
                                     UIKit::kHintSize + 2, UIKit::title(), true);
    ui::rectOf(tipText.gameObject()).stretch();
    // The component gets the box, not the text; the text is its child and appears and disappears
    // with it.
    revive.noAdTip = &tip.gameObject();
    tip.gameObject().setActive(false);

    out.reviveButton = &wideButton(card, "ReviveButton", words.reviveButton, 0,
                                   UIKit::ButtonStyle::Primary, "video");
    out.giveUpButton =
        &wideButton(card, "GiveUpButton", "NO, THANKS", 0, UIKit::ButtonStyle::Secondary);
    out.revive = &layer;
    out.reviveLayer = &revive;
}

// Builds the card shown at the end of a game. Its component receives the texts to fill in, the two
// optional rows and the coin-doubling button; replay and home go to `out` alone.
void buildResult(GameObject& canvas, const OverlayWords& words, GameOverlays& out) {
    GameObject& layer = fullScreen(canvas, "OverLayer");
    UIKit::scrim(layer);
    auto& over = layer.addComponent<ZavSingleOverLayer>();
    // Stores a function instead of a dialog, so one is built only when the function is called,
    // under the parent given then. It captures nothing and can outlive this builder.
    over.dialogTemplate = [](GameObject* parent) -> GameObject& {
        return MessageDialogTemplate::build(parent);
    };
    ui::Image& bg = slidingCard(layer, {kResultWidth, 1000}, ZavSingleOverLayer::kRestY);
    over.bg = &bg;
    GameObject& card = bg.gameObject();
    column(card, kResultPadding, kResultSpacing);
    const float inner = innerWidth(kResultWidth, kResultPadding);
    ui::Text& heading = title(card, words.resultTitle, 0, UIKit::title());
    ui::rectOf(heading.gameObject()).setSizeDelta({inner, 64});

    // 182 is the caption's 32 plus the display's 150: one is placed at the top of the row, the
    // other at the bottom, and they just meet.
    GameObject& scoreRow = row(card, "Score", {inner, 182});
    ui::Text& scoreCaption = UIKit::label(scoreRow, "SCORE", UIKit::kHintSize, UIKit::gold(), true);
    ui::rectOf(scoreCaption.gameObject()).place({0.5f, 1}, {200, 32});
    ui::Text& score = ledDisplay(scoreRow, {330, 150}, 120, 3);
    // ledDisplay returns the digits; their parent is the display's box, and that is what has to be
    // placed. Moving the text itself would shift the digits inside the box.
    ui::rectOf(*score.gameObject().parent()).place({0.5f, 0}, {330, 150});
    over.scoreText = &score;

    // A new best shows the badge; a score within a fifth of the best a word of comfort;
    // anything else neither, and the rows close up.
    ui::Image& record = UIKit::icon(card, "Sprites/ui/new_record", {280, 100});
    record.gameObject().setName("RecordImage");
    // Hidden from the start, like the hint below, so a result that earns neither leaves no gap in
    // the column.
    record.gameObject().setActive(false);
    over.recoredImage = &record;
    ui::Text& keepGoing =
        UIKit::label(card, "So close - try again!", UIKit::kBodySize, UIKit::body(), true);
    keepGoing.gameObject().setName("SoCloseHint");
    ui::rectOf(keepGoing.gameObject()).place({0.5f, 1}, {inner, 48});
    keepGoing.gameObject().setActive(false);
    over.noRecordHint = &keepGoing.gameObject();

    // The best of earlier games, in the HUD's digits.
    GameObject& bestRow = row(card, "PreviousBest", {inner, 76});
    ui::Text& bestCaption = UIKit::label(bestRow, "PREVIOUS BEST", UIKit::kHintSize + 2,
                                         UIKit::hint(), true, ui::Alignment::MiddleRight);
    bestCaption.shadowOffset = {0, 0};
    ui::rectOf(bestCaption.gameObject()).place({0.5f, 0.5f}, {260, 48}, {-84, 0});
    ui::Text& best = ledDisplay(bestRow, {160, 72}, 72, 3);
    // Caption and display are centred as a pair: the caption spans -214 to 46, the display 54 to
    // 214, with a gap of 8. Changing either width means recomputing both offsets.
    ui::rectOf(*best.gameObject().parent()).place({0.5f, 0.5f}, {160, 72}, {134, 0});
    over.bestText = &best;

    // A grid of two by two: row centres 104 apart leave 12 between cells 92 high, and 104 + 92
    // fills the 196 of the row.
    GameObject& stats = row(card, "Stats", {inner, 196});
    over.totalText = &statCell(stats, "SHOTS", {-140, 52}, 92);
    over.fieldGoalText = &statCell(stats, "BALL-INS", {140, 52}, 92);
    over.cleanShotsText = &statCell(stats, "CLEAN", {-140, -52}, 92);
    over.percentText = &statCell(stats, "HIT RATE %", {140, -52}, 92);

    GameObject& coins = row(card, "Coins", {inner, 64});
    ui::Image& coin = UIKit::icon(coins, "Sprites/icons/coin", {64, 64});
    ui::rectOf(coin.gameObject()).place({0.5f, 0.5f}, {64, 64}, {-70, 0});
    // The coin ends at -38 and this box starts at -30. Left alignment keeps the number 8 from the
    // coin however many digits it has; "0" stands until the component's text is set.
    ui::Text& reward = UIKit::label(coins, "0", 48, UIKit::gold(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(reward.gameObject()).place({0.5f, 0.5f}, {200, 64}, {70, 0});
    over.rewarText = &reward;

    out.doubleButton =
        &wideButton(card, "DoubleButton", "x2 COINS", 0, UIKit::ButtonStyle::Primary, "video");
    // The component holds this button as well as `out`, so both refer to the same object.
    over.doubleBtn = out.doubleButton;
    GameObject& buttons = row(card, "Buttons", {inner, 104});
    ui::Button& replay = UIKit::iconButton(buttons, "replay", 104, UIKit::frame());
    replay.gameObject().setName("ReplayButton");
    ui::rectOf(replay.gameObject()).place({0.5f, 0.5f}, {104, 104}, {-90, 0});
    ui::Button& home = UIKit::iconButton(buttons, "home", 104, UIKit::frame());
    home.gameObject().setName("HomeButton");
    ui::rectOf(home.gameObject()).place({0.5f, 0.5f}, {104, 104}, {90, 0});
    out.replayButton = &replay;
    out.homeButton = &home;
    out.result = &layer;
    out.overLayer = &over;
}

}  // namespace

// The strings fill the struct by position, so their order must match its fields. The amounts in
// them are plain text: changing "60 seconds" or "+20 BALLS" here alters what is shown, not what
// the game grants.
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

// Takes any set of words, so a mode with its own texts can use the same layers. The overload above
// only picks the words for the timed or the ball-counting mode.
GameOverlays GameOverlays::build(GameObject& canvas, const OverlayWords& words) {
    GameOverlays out;
    buildCountDown(canvas, words, out);
    buildPause(canvas, out);
    buildRevive(canvas, words, out);
    // An empty result title means no result card. The result layer, its component and its buttons
    // then keep their initial values in `out`, so check them before use.
    if (!words.resultTitle.empty())
        buildResult(canvas, words, out);
    // Runs last, when the builders have finished with every layer. The result entry may be null,
    // hence the test.
    for (GameObject* layer : {out.countDown, out.pause, out.revive, out.result})
        if (layer)
            layer->setActive(false);
    return out;
}

}  // namespace quarzo
