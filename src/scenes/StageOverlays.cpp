/*
 * Builds the stage-passed panel and the run's result panel, both hidden at the end. Each is a
 * full-screen layer with a scrim, its own component and a sliding card. The helpers add widgets to
 * the card and return the texts, whose addresses go into the component so that it can fill them
 * in. The buttons leave through StageOverlays with no listener attached, so the caller has to
 * connect them.
 */
#include "scenes/StageOverlays.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ZavStageOverLayer.h"
#include "game/ZavStagePassLayer.h"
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

// Some widgets hang from a card's top edge, some count from its middle and some stand on its
// bottom, so a new height shifts these groups against each other.
constexpr glm::vec2 kPassCard{600, 760};
constexpr glm::vec2 kResultCard{620, 1060};

// The score on the panel's big LED display, under its caption.
ui::Text& bigScore(GameObject& card, float captionY) {
    // captionY counts down from the card's top. The display starts 34 below it, just clear of the
    // 32 tall caption: -168 puts the display between -202 and -352.
    ui::Text& caption = UIKit::label(card, "SCORE", UIKit::kHintSize, UIKit::gold(), true);
    ui::rectOf(caption.gameObject()).place({0.5f, 1}, {200, 32}, {0, captionY});
    ui::Text& score = ledDisplay(card, {330, 150}, 120, 3);
    // ledDisplay returns the text of the digits; the display around them is its parent, so the
    // parent is what has to be placed.
    ui::rectOf(*score.gameObject().parent()).place({0.5f, 1}, {330, 150}, {0, captionY - 34});
    return score;
}

// A star and a value: a stage reward, which is points, not coins. With a caption, the caption
// stands left of the middle and the star and value right of it.
ui::Text& rewardLine(GameObject& card, float y, const char* caption = nullptr) {
    // With a caption, the star spans 10 to 70 and the value starts at 80, leaving the left half to
    // the caption. Without one, the star spans -120 to -60 and the value starts at -50, which
    // brings the pair nearer the middle.
    const float starX = caption ? 40 : -90;
    if (caption) {
        ui::Text& label = UIKit::label(card, caption, UIKit::kBodySize, UIKit::hint(), true,
                                       ui::Alignment::MiddleRight);
        ui::rectOf(label.gameObject()).place({0.5f, 0.5f}, {260, 48}, {-138, y});
    }
    ui::Image& star = UIKit::icon(card, "Sprites/icons/star", {60, 60}, UIKit::gold());
    ui::rectOf(star.gameObject()).place({0.5f, 0.5f}, {60, 60}, {starX, y});
    ui::Text& value = UIKit::label(card, "0", 48, UIKit::gold(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(value.gameObject()).place({0.5f, 0.5f}, {200, 64}, {starX + 140, y});
    return value;
}

// A caption left of the middle and a value right of it, in one row of the card.
ui::Text& captionedValue(GameObject& card, const char* caption, float y, glm::vec4 valueColor) {
    // The caption's box ends 8 left of the middle and the value's begins 8 right of it. Here y
    // counts from the card's top, while in rewardLine it counts from the middle.
    ui::Text& label = UIKit::label(card, caption, UIKit::kBodySize, UIKit::hint(), true,
                                   ui::Alignment::MiddleRight);
    ui::rectOf(label.gameObject()).place({0.5f, 1}, {260, 48}, {-138, y});
    ui::Text& value = UIKit::label(card, "0", 40, valueColor, true, ui::Alignment::MiddleLeft);
    ui::rectOf(value.gameObject()).place({0.5f, 1}, {160, 48}, {88, y});
    return value;
}

// An inset strip with a caption at its left and a value at its right.
ui::Text& insetRow(GameObject& card, const char* caption, float y) {
    ui::Image& row = UIKit::inset(card, {440, 80});
    ui::rectOf(row.gameObject()).place({0.5f, 0.5f}, {440, 80}, {0, y});
    ui::Text& label = UIKit::label(row.gameObject(), caption, UIKit::kBodySize, UIKit::hint(), true,
                                   ui::Alignment::MiddleLeft);
    label.shadowOffset = {0, 0};
    // The caption's box runs from 28 to 280 and the value's from 240 to 412. They share 40 units,
    // but the texts are aligned to opposite ends, so they meet only when both are long.
    ui::rectOf(label.gameObject()).stretch({28, 0, 160, 0});
    ui::Text& value =
        UIKit::label(row.gameObject(), "0", 44, UIKit::title(), true, ui::Alignment::MiddleRight);
    ui::rectOf(value.gameObject()).stretch({240, 0, 28, 0});
    return value;
}

void buildPass(GameObject& canvas, StageOverlays& out) {
    GameObject& layer = fullScreen(canvas, "StagePassLayer");
    UIKit::scrim(layer);
    auto& pass = layer.addComponent<ZavStagePassLayer>();
    // The card is placed with the component's own kRestY, so both agree on where it comes to rest.
    ui::Image& bg = slidingCard(layer, kPassCard, ZavStagePassLayer::kRestY);
    pass.bg = &bg;
    GameObject& card = bg.gameObject();
    pass.titleText = &title(card, "STAGE", -32, UIKit::title());
    ui::Text& passed = UIKit::label(card, "PASSED!", 44, UIKit::good(), true);
    ui::rectOf(passed.gameObject()).place({0.5f, 1}, {400, 56}, {0, -100});
    pass.scoreText = &bigScore(card, -168);

    // From here on y counts from the card's middle, 380 below its top. The score display ends at
    // 352 and this caption starts at 380 - 4 - 16 = 360, a gap of 8.
    ui::Text& rewardCaption =
        UIKit::label(card, "STAGE REWARD", UIKit::kHintSize, UIKit::hint(), true);
    ui::rectOf(rewardCaption.gameObject()).place({0.5f, 0.5f}, {300, 32}, {0, 4});
    pass.rewardText = &rewardLine(card, -44);
    pass.targetText = &insetRow(card, "NEXT TARGET", -136);

    out.nextButton = &wideButton(card, "NextStageButton", "NEXT STAGE", -262,
                                 UIKit::ButtonStyle::Primary, "play");
    out.pass = &layer;
    out.passLayer = &pass;
}

void buildResult(GameObject& canvas, StageOverlays& out) {
    GameObject& layer = fullScreen(canvas, "StageOverLayer");
    UIKit::scrim(layer);
    auto& over = layer.addComponent<ZavStageOverLayer>();
    // Handed over as a function, so the component can build the dialog when it needs one, under a
    // parent it picks.
    over.dialogTemplate = [](GameObject* parent) -> GameObject& {
        return MessageDialogTemplate::build(parent);
    };
    ui::Image& bg = slidingCard(layer, kResultCard, ZavStageOverLayer::kRestY);
    over.bg = &bg;
    GameObject& card = bg.gameObject();
    title(card, "STAGE RUN OVER", -40, UIKit::title());
    over.scoreText = &bigScore(card, -116);

    // The record badge overlaps the display's lower edge.
    ui::Image& record = UIKit::icon(card, "Sprites/ui/new_record", {336, 120});
    // The display ends 116 + 34 + 150 = 300 below the top and the badge starts at 286, so they
    // overlap by 14. The badge ends at 406, just above the stage row at 412.
    ui::rectOf(record.gameObject()).place({0.5f, 1}, {336, 120}, {0, -286});
    record.gameObject().setActive(false);
    over.recoredImage = &record;
    over.stageText = &captionedValue(card, "STAGE", -412, UIKit::gold());

    // A grid of two by two, with columns 280 and rows 116 apart. The captions are fixed; the
    // component gets only the values.
    over.totalText = &statCell(card, "SHOTS", {-140, 0});
    over.fieldGoalText = &statCell(card, "BALL-INS", {140, 0});
    over.cleanShotsText = &statCell(card, "CLEAN", {-140, -116});
    over.percentText = &statCell(card, "HIT RATE %", {140, -116});
    over.rewarText = &rewardLine(card, -222, "REWARDS");

    out.doubleButton =
        &wideButton(card, "DoubleButton", "x2 REWARD", -318, UIKit::ButtonStyle::Primary, "video");
    // The component keeps its own pointer to this button, while the scene uses the one in out to
    // attach the click.
    over.doubleBtn = out.doubleButton;
    ui::Button& replay = UIKit::iconButton(card, "replay", 104, UIKit::frame());
    replay.gameObject().setName("ReplayButton");
    // Both round buttons stand on the card's bottom edge, 90 either side of the middle, which
    // leaves 76 between them.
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

StageOverlays StageOverlays::build(GameObject& canvas) {
    StageOverlays out;
    buildPass(canvas, out);
    buildResult(canvas, out);
    // The roots are null until the two builders have filled them in, so hiding has to come after
    // both.
    out.pass->setActive(false);
    out.result->setActive(false);
    return out;
}

}  // namespace quarzo
