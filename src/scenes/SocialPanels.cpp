/*
 * Builds the ranking, Facebook and Google dialogs from the same shell of scrim, card and title,
 * and returns their root objects hidden. Each root carries the component that handles its dialog,
 * and the buttons on the card call that component. The ranking panel has to come first, because
 * the Facebook component stores a pointer to it. No ranking rows are made here: the ranking layer
 * receives a function that builds one row under a given parent.
 */
#include "scenes/SocialPanels.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "social/FacebookRankItem.h"
#include "social/FacebookRankLayer.h"
#include "ui/FacebookDialog.h"
#include "ui/GoogleDialog.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// Sizes of the cards, not of the panels, whose roots cover the screen. The ranking width also sets
// the row width: 620 - 64 = 556.
constexpr glm::vec2 kDialogSize{580, 620};
constexpr glm::vec2 kRankingSize{620, 900};
// The step from one row to the next: a row is 8 less, 96 tall, and the column's spacing of 8 makes
// up the rest.
constexpr float kRowHeight = 104;

// A hidden full-screen panel: scrim, card and title; returns the card.
GameObject& dialogShell(GameObject& parent, const char* name, const char* title, glm::vec2 size,
                        GameObject*& root) {
    // Two objects go back to the caller: the root, written straight into its SocialPanels field,
    // takes the dialog's component, and the returned card takes the widgets.
    root = &ui::createUIObject(name, &parent);
    ui::sizeToScreen(ui::rectOf(*root));
    UIKit::scrim(*root);
    GameObject& card = UIKit::panel(*root, size);
    card.setName("Card");
    ui::Text& heading = UIKit::label(card, title, 44, UIKit::title(), true);
    // Leaves 80 free on each side of the heading, since the close button sits in the card's top
    // right corner.
    ui::rectOf(heading.gameObject()).place({0.5f, 1.0f}, {size.x - 160, 64}, {0, -36});
    return card;
}

// Leaves the click to the caller, as each dialog closes through its own component.
ui::Button& closeButton(GameObject& card) {
    ui::Button& close = UIKit::iconButton(card, "close", UIKit::kTouchHeight);
    close.gameObject().setName("CloseButton");
    ui::rectOf(close.gameObject()).place({1, 1}, glm::vec2(UIKit::kTouchHeight), {-20, -20});
    return close;
}

// y counts from the card's middle. Both dialogs use 110, -10 and -130, a step of 120, so
// kTouchHeight has to stay below 120 or neighbouring buttons overlap.
ui::Button& rowButton(GameObject& card, const std::string& text, const std::string& icon, float y,
                      UIKit::ButtonStyle style) {
    ui::Button& b = UIKit::button(card, text, {440, UIKit::kTouchHeight}, style);
    ui::rectOf(b.gameObject()).place({0.5f, 0.5f}, {440, UIKit::kTouchHeight}, {0, y});
    ui::Image& glyph =
        UIKit::icon(b.gameObject(), "Sprites/icons/" + icon, {48, 48},
                    style == UIKit::ButtonStyle::Primary ? UIKit::title() : UIKit::cyan());
    ui::rectOf(glyph.gameObject()).place({0, 0.5f}, {48, 48}, {36, 0});
    return b;
}

// One ranking row: place (a medal for the first three), picture, name and score.
GameObject& rankRow(GameObject* parent) {
    GameObject& row = ui::createUIObject("FacebookRankItem", parent);
    ui::rectOf(row).setSizeDelta({kRankingSize.x - 64, kRowHeight - 8});
    auto& item = row.addComponent<FacebookRankItem>();
    ui::Image& strip = UIKit::inset(row, {kRankingSize.x - 64, kRowHeight - 8});
    // The strip is tied to the row's edges, so it still covers the row when the column stretches
    // it to another width.
    ui::rectOf(strip.gameObject()).stretch();
    ui::Text& place = UIKit::label(row, "1", UIKit::kBodySize, UIKit::title(), true);
    ui::rectOf(place.gameObject()).place({0, 0.5f}, {72, 72}, {16, 0});
    item.rankingText = &place;
    // The medal covers the same spot as the number, 12 to 92 from the left against 16 to 88.
    // Neither is hidden here; the item holds both.
    ui::Image& medal = UIKit::icon(row, "Sprites/medal_1", {80, 80});
    ui::rectOf(medal.gameObject()).place({0, 0.5f}, {80, 80}, {12, 0});
    item.rankImage = &medal;
    // Files count from 1 and the vector from 0, so the medal for place 3 is rankSprites[2].
    for (int i = 1; i <= 3; ++i)
        item.rankSprites.push_back(ui::loadSprite("Sprites/medal_" + std::to_string(i)));
    ui::Image& head = UIKit::icon(row, "Sprites/avatars/16", {72, 72});
    ui::rectOf(head.gameObject()).place({0, 0.5f}, {72, 72}, {108, 0});
    item.headImage = &head;
    ui::Text& name =
        UIKit::label(row, "", UIKit::kBodySize, UIKit::body(), false, ui::Alignment::MiddleLeft);
    ui::rectOf(name.gameObject()).place({0, 0.5f}, {260, 64}, {200, 0});
    // Names vary in length: the text stays on one line and is fitted to the 260 by 64 box instead
    // of breaking into a second line.
    name.bestFit = true;
    name.wrap = false;
    item.nameText = &name;
    ui::Text& score =
        UIKit::label(row, "0", UIKit::kBodySize, UIKit::gold(), true, ui::Alignment::MiddleRight);
    ui::rectOf(score.gameObject()).place({1, 0.5f}, {120, 64}, {-24, 0});
    item.scoreText = &score;
    return row;
}

}  // namespace

SocialPanels SocialPanels::build(GameObject& parent) {
    SocialPanels panels;

    // Friends ranking: a scrolling column of rows, rebuilt each time the panel opens.
    GameObject& rankCard =
        dialogShell(parent, "FacebookRankLayer", "FRIENDS", kRankingSize, panels.ranking);
    GameObject& view = ui::createUIObject("Viewport", &rankCard);
    // The side margins of 32 leave 620 - 64 = 556 across, the same width rankRow gives its rows.
    ui::rectOf(view).stretch({32, 40, 32, 120});
    view.addComponent<ui::RectMask>();
    view.addComponent<ui::Image>().setColor({0, 0, 0, 0});
    GameObject& content = ui::createUIObject("Content", &view);
    // Anchored and pivoted at the viewport's top edge, the content grows downwards and the first
    // row starts at the top. Its height begins at zero and comes from the column: ten rows need 10
    // x 96 + 9 x 8 = 1032.
    ui::rectOf(content).setAnchors({0, 1}, {1, 1});
    ui::rectOf(content).setPivot({0.5f, 1});
    ui::rectOf(content).setSizeDelta({0, 0});
    auto& column = content.addComponent<ui::LinearLayoutGroup>();
    column.vertical = true;
    column.spacing = 8;
    column.stretchAcross = true;
    column.fitHeight = true;
    auto& scroll = view.addComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    scroll.content = &ui::rectOf(content);
    auto& layer = panels.ranking->addComponent<FacebookRankLayer>();
    layer.content = &content;
    layer.itemTemplate = [](GameObject* p) -> GameObject& { return rankRow(p); };
    // The capture refers to the component on the panel, not to a local of build, so it stays valid
    // after build returns for as long as the component exists.
    closeButton(rankCard).onClick.addListener([&layer] { layer.CloseBtnCallback(); });

    // Facebook panel.
    GameObject& fbCard =
        dialogShell(parent, "FacebookDialog", "FACEBOOK", kDialogSize, panels.facebook);
    auto& facebook = panels.facebook->addComponent<FacebookDialog>();
    // Set by the first dialogShell call above; building this dialog earlier would store null here.
    facebook.facebookRankingLayer = panels.ranking;
    rowButton(fbCard, "Like", "heart", 110, UIKit::ButtonStyle::Primary)
        .onClick.addListener([&facebook] { facebook.LikeBtnCallback(); });
    rowButton(fbCard, "Share", "share", -10, UIKit::ButtonStyle::Primary)
        .onClick.addListener([&facebook] { facebook.ShareBtnCallback(); });
    rowButton(fbCard, "Friends ranking", "trophy", -130, UIKit::ButtonStyle::Secondary)
        .onClick.addListener([&facebook] { facebook.RankBtnCallback(); });
    closeButton(fbCard).onClick.addListener([&facebook] { facebook.CloseBtnCallback(); });

    // Google panel.
    GameObject& gCard = dialogShell(parent, "GoogleDialog", "GOOGLE", kDialogSize, panels.google);
    auto& google = panels.google->addComponent<GoogleDialog>();
    rowButton(gCard, "Like", "heart", 110, UIKit::ButtonStyle::Primary)
        .onClick.addListener([&google] { google.LikeBtnCallback(); });
    rowButton(gCard, "Share", "share", -10, UIKit::ButtonStyle::Primary)
        .onClick.addListener([&google] { google.ShareBtnCallback(); });
    rowButton(gCard, "Leaderboard", "leaderboard", -130, UIKit::ButtonStyle::Secondary)
        .onClick.addListener([&google] { google.RankBtnCallback(); });
    closeButton(gCard).onClick.addListener([&google] { google.CloseBtnCallback(); });

    // Hidden last, after the components and listeners are in place.
    for (GameObject* p : {panels.ranking, panels.facebook, panels.google})
        p->setActive(false);
    return panels;
}

}  // namespace quarzo
