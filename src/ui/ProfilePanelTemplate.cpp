/*
 * Builds the profile panel in code: a scrim, a card, and on the card the avatar, the nickname row,
 * the avatar grid, the nickname editor and the account section. The builders return the nodes, or
 * pass them out by reference, and build stores them in one PanelSettings on the root. That
 * component decides what shows, while the button handlers only play the click and forward the tap.
 * Sections that replace one another share the same place on the card. The finished tree is left
 * inactive for the caller to show.
 */
#include "ui/ProfilePanelTemplate.h"

#include "audio/ZavSoundController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "ui/AvatarCellTemplate.h"
#include "ui/NickName.h"
#include "ui/NicknameRule.h"
#include "ui/PanelSettings.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// Hung from a top edge at 496, the full card reaches down to -584 and the shortened one to -304.
constexpr glm::vec2 kCardSize{640, 1080};
// While editing, the card ends below the editor's buttons.
constexpr float kEditingCardHeight = 800;
// The card's top, from the canvas centre: clear of the banner over the menu.
constexpr float kCardTop = 496;
// The disc's diameter; the ring is 16 units wider and the picture 12 narrower.
constexpr float kAvatarSize = 180;
// Leaves 40 units on each side of the 640 unit card.
constexpr float kRowWidth = 560;
// Four cells and three gaps of 20 fit the row of 560 as long as a cell is at most 125 wide.
constexpr int kGridColumns = 4;
constexpr float kGridSpacing = 20;
// Room for the in-use ring, which stands out of its cell.
constexpr float kGridPadding = 6;
// Four rows of cells show at once; more avatars scroll.
constexpr float kGridHeight = 4 * AvatarCellTemplate::SIZE + 3 * kGridSpacing + 2 * kGridPadding;

// Shortens the card while the editor shows, so no empty half card stands under it.
class CardFitsMode : public engine::Component {
  public:
    engine::Weak<ui::RectTransform> card;
    // Only watched: PanelSettings shows and hides it.
    engine::Weak<GameObject> editor;

    // Polls the editor, so showing or hiding it by any path resizes the card.
    void update() override {
        ui::RectTransform* c = card.get();
        const GameObject* e = editor.get();
        if (!c || !e)
            return;
        const float height = e->activeSelf() ? kEditingCardHeight : kCardSize.y;
        // Exact comparison works here because the height is set from the same two constants.
        if (c->sizeDelta().y != height)
            c->setSizeDelta({kCardSize.x, height});
    }
};

void click() {
    if (ZavSoundController::instance)
        ZavSoundController::instance->playButton();
}

// A small bold heading `top` units below the top of its parent.
ui::Text& caption(GameObject& parent, const char* text, float top) {
    ui::Text& t = UIKit::label(parent, text, UIKit::kHintSize, UIKit::hint(), true);
    // Offsets run upwards from the parent's top edge, so a distance down is negated.
    ui::rectOf(t.gameObject()).place({0.5f, 1}, {kRowWidth, 36}, {0, -top});
    t.shadowOffset = {0, 0};
    return t;
}

// The large avatar in a lit ring; the designed picture is the user icon.
ui::Image& profileImage(GameObject& card) {
    GameObject& frame = ui::createUIObject("ProfileImage", &card);
    // The frame is 196 high and starts 108 down, so it ends at 304, 16 above the nickname row.
    ui::rectOf(frame).place({0.5f, 1}, glm::vec2(kAvatarSize + 16), {0, -108});
    ui::Image& back =
        UIKit::icon(frame, "Sprites/ui/circle", glm::vec2(kAvatarSize), UIKit::panelInset());
    back.gameObject().setName("Back");
    ui::Image& image =
        UIKit::icon(frame, "Sprites/icons/user", glm::vec2(kAvatarSize - 12), glm::vec4(1));
    image.gameObject().setName("Avatar");
    ui::Image& ring = UIKit::icon(frame, "Sprites/ui/ring", glm::vec2(kAvatarSize + 16),
                                  UIKit::hex(0x27E1FF, 0.8f));
    ring.gameObject().setName("Ring");
    // PanelSettings swaps the sprite of this picture; the disc and the ring stay as they are.
    return image;
}

// The nickname on a dark strip with its EDIT button.
GameObject& nicknameRow(GameObject& card, ui::Button*& edit) {
    ui::Image& strip = UIKit::inset(card, {kRowWidth, 112});
    GameObject& row = strip.gameObject();
    row.setName("NicknameNode");
    // Ends at 320 + 112 = 432, 20 above the section below it.
    ui::rectOf(row).place({0.5f, 1}, {kRowWidth, 112}, {0, -320});
    ui::Text& name = UIKit::label(row, "", 36, UIKit::title(), true, ui::Alignment::MiddleLeft);
    // The 200 units kept free on the right hold the button, which takes 158 of them with its
    // margin.
    ui::rectOf(name.gameObject()).stretch({28, 0, 200, 0});
    // One line that shrinks from 36 to 24 before it would run under the button.
    name.wrap = false;
    name.bestFit = true;
    name.minFontSize = 24;
    name.gameObject().addComponent<NickName>();
    // Handed out through the parameter, as the handler is added in build once the panel and the
    // field exist.
    edit = &UIKit::button(row, "EDIT", {150, 96}, UIKit::ButtonStyle::Secondary);
    edit->gameObject().setName(ProfilePanelTemplate::EDIT_BUTTON);
    ui::rectOf(edit->gameObject()).place({1, 0.5f}, {150, 96}, {-8, 0});
    return row;
}

// The grid of avatars: a clipped, vertically scrolling view whose content lays out the cells.
GameObject& avatarGrid(GameObject& card, GameObject*& content) {
    GameObject& node = ui::createUIObject("AvatarsNode", &card);
    // The extra 48 units hold the caption, 36 high, and a gap of 12.
    ui::rectOf(node).place({0.5f, 1}, {kRowWidth, kGridHeight + 48}, {0, -452});
    caption(node, "CHOOSE YOUR AVATAR", 0);

    GameObject& view = ui::createUIObject("AvatarsView", &node);
    ui::rectOf(view).place({0.5f, 0}, {kRowWidth, kGridHeight});
    // Cuts off the rows scrolled out of the view, and would cut the ring of the outer cells too
    // without the grid's padding.
    view.addComponent<ui::RectMask>();
    // Invisible, but it gives a drag that starts between two cells a surface to land on.
    view.addComponent<ui::Image>().setColor({0, 0, 0, 0});
    GameObject& grid = ui::createUIObject("AvatarsScrollView", &view);
    // Spans the view's width and hangs from its top edge, so added rows make it grow downwards.
    ui::rectOf(grid).setAnchors({0, 1}, {1, 1});
    ui::rectOf(grid).setPivot({0.5f, 1});
    ui::rectOf(grid).setSizeDelta({0, 0});
    auto& layout = grid.addComponent<ui::GridLayoutGroup>();
    layout.cellSize = glm::vec2(AvatarCellTemplate::SIZE);
    layout.spacing = glm::vec2(kGridSpacing);
    layout.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = kGridColumns;
    layout.childAlignment = ui::Alignment::UpperCenter;
    layout.padding = {0, kGridPadding, 0, kGridPadding};
    // The layout sets the height from the number of rows, which gives the scroll view its range;
    // the size of 0 above is only a start.
    layout.fitHeight = true;
    auto& scroll = view.addComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    // Scrolling stops at the first and the last row.
    scroll.movementType = ui::ScrollRect::Movement::Clamped;
    scroll.content = &ui::rectOf(grid);
    content = &grid;
    return node;
}

// The text field of the editor, in the look of the kit's fields: a dark inset with a cyan rim.
ui::InputField& nicknameField(GameObject& editor) {
    ui::Image& back = UIKit::inset(editor, {kRowWidth, 104});
    GameObject& o = back.gameObject();
    o.setName(ProfilePanelTemplate::INPUT);
    ui::rectOf(o).place({0.5f, 1}, {kRowWidth, 104}, {0, -56});
    // The dark strip is what the player taps to start typing.
    back.raycastTarget = true;
    GameObject& rim = ui::createUIObject("Rim", &o);
    ui::rectOf(rim).stretch();
    auto& outline = rim.addComponent<ui::Image>();
    // The 24 unit borders keep the corners in shape while the middle stretches to the field's
    // size.
    outline.sprite = ui::loadSprite("Sprites/ui/button_outline", {24, 24, 24, 24});
    outline.type = ui::Image::Type::Sliced;
    outline.setColor(UIKit::hex(0x27E1FF, 0.7f));
    // The rim covers the whole field and would otherwise take its taps.
    outline.raycastTarget = false;
    ui::Text& placeholder = UIKit::label(o, "Type a new nickname", UIKit::kBodySize, UIKit::hint(),
                                         false, ui::Alignment::MiddleLeft);
    ui::rectOf(placeholder.gameObject()).stretch({28, 0, 28, 0});
    ui::Text& text = UIKit::label(o, "", 36, UIKit::title(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(text.gameObject()).stretch({28, 0, 28, 0});
    text.wrap = false;
    auto& field = o.addComponent<ui::InputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    // The limit counts outer spaces as well, which the check trims later. Typed text can thus
    // never be too long, so a refusal means too few characters or one that is not allowed.
    field.characterLimit = NicknameRule::MAX_LENGTH;
    field.caretColor = UIKit::cyan();
    return field;
}

// A text field in the look of the nickname field.
ui::InputField& codeField(GameObject& parent, float top) {
    ui::Image& back = UIKit::inset(parent, {kRowWidth, 96});
    GameObject& o = back.gameObject();
    o.setName(ProfilePanelTemplate::RECOVERY_INPUT);
    ui::rectOf(o).place({0.5f, 1}, {kRowWidth, 96}, {0, -top});
    back.raycastTarget = true;
    ui::Text& placeholder =
        UIKit::label(o, "Recovery code from your other device", UIKit::kHintSize, UIKit::hint(),
                     false, ui::Alignment::MiddleLeft);
    ui::rectOf(placeholder.gameObject()).stretch({28, 0, 28, 0});
    ui::Text& text = UIKit::label(o, "", 30, UIKit::title(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(text.gameObject()).stretch({28, 0, 28, 0});
    text.wrap = false;
    auto& field = o.addComponent<ui::InputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    field.characterLimit = 40;
    field.caretColor = UIKit::cyan();
    return field;
}

// The account section: this account's recovery code, and a code of another device to restore.
GameObject& accountSection(GameObject& card, PanelSettings& panel, ui::Button*& show,
                           ui::Button*& restore) {
    GameObject& node = ui::createUIObject(ProfilePanelTemplate::ACCOUNT_NODE, &card);
    // The same place and size as the avatar grid, since TouchAccount shows one in place of the
    // other.
    ui::rectOf(node).place({0.5f, 1}, {kRowWidth, kGridHeight + 48}, {0, -452});
    caption(node, "KEEP THIS ACCOUNT", 0);
    show =
        &UIKit::button(node, "SHOW RECOVERY CODE", {kRowWidth, 96}, UIKit::ButtonStyle::Secondary);
    show->gameObject().setName(ProfilePanelTemplate::SHOW_CODE_BUTTON);
    ui::rectOf(show->gameObject()).place({0.5f, 1}, {kRowWidth, 96}, {0, -48});
    // Empty until PanelSettings::update fills it with the code or a status sentence; the sizes
    // from 34 down to 20 let either fit the row.
    ui::Text& code = UIKit::label(node, "", 34, UIKit::title(), true);
    code.gameObject().setName(ProfilePanelTemplate::RECOVERY_TEXT);
    ui::rectOf(code.gameObject()).place({0.5f, 1}, {kRowWidth, 72}, {0, -156});
    code.bestFit = true;
    code.minFontSize = 20;
    // These two references are set here, while the buttons go back to build for their handlers.
    panel.recoveryText = &code;
    caption(node, "RESTORE AN ACCOUNT ON THIS DEVICE", 252);
    panel.inputRecoveryCode = &codeField(node, 300);
    restore = &UIKit::button(node, "RESTORE", {264, 96});
    restore->gameObject().setName(ProfilePanelTemplate::RECOVER_BUTTON);
    ui::rectOf(restore->gameObject()).place({1, 1}, {264, 96}, {0, -412});
    return node;
}

}  // namespace

GameObject& ProfilePanelTemplate::build(GameObject* parent, GameObject* returnTo) {
    GameObject& root = ui::createUIObject(LAYER, parent);
    ui::sizeToScreen(ui::rectOf(root));
    // Added before the card, so it lies behind it.
    UIKit::scrim(root);
    GameObject& card = UIKit::panel(root, kCardSize);
    card.setName("Card");
    // With the pivot on the top edge, a new height from CardFitsMode moves only the bottom edge.
    ui::rectOf(card).setPivot({0.5f, 1});
    ui::rectOf(card).setAnchoredPosition({0, kCardTop});
    ui::Text& title = UIKit::label(card, "PROFILE", 44, UIKit::title(), true);
    ui::rectOf(title.gameObject()).place({0.5f, 1.0f}, {400, 64}, {0, -32});

    auto& panel = root.addComponent<PanelSettings>();
    panel.imageProfile = &profileImage(card);
    ui::Button* edit = nullptr;
    panel.nicknameNode = &nicknameRow(card, edit);
    GameObject* cells = nullptr;
    panel.avatarsNode = &avatarGrid(card, cells);
    panel.avatarsScrollView = cells;
    // PanelSettings::start calls this once for each configured avatar, so the cells are made in
    // code like the rest of the tree.
    panel.avatarItemTemplate = [](GameObject* p) -> GameObject& {
        return AvatarCellTemplate::build(p);
    };

    // The editor sits high on the card: a phone's keyboard covers the lower half of the screen.
    GameObject& editor = ui::createUIObject("EditNicknameNode", &card);
    // Starts at the height of the nickname row, which is hidden together with the avatar grid
    // while editing.
    ui::rectOf(editor).place({0.5f, 1}, {kRowWidth, 560}, {0, -320});
    panel.editNicknameNode = &editor;
    caption(editor, "NEW NICKNAME", 8);
    ui::InputField& field = nicknameField(editor);
    panel.inputNickname = &field;
    ui::Text& invalid =
        UIKit::label(editor, INVALID_TEXT, 30, UIKit::warning(), true, ui::Alignment::MiddleLeft);
    invalid.gameObject().setName(INVALID);
    // The editor's rows follow each other down: the field ends at 160, this message runs from 176
    // to 220, the rules from 232 to 304, and the buttons start at 336.
    ui::rectOf(invalid.gameObject()).place({0.5f, 1}, {kRowWidth, 44}, {0, -176});
    invalid.shadowOffset = {0, 0};
    panel.nicknameInvalid = &invalid;
    ui::Text& rules = UIKit::label(editor, RULES_TEXT, UIKit::kHintSize, UIKit::body(), false,
                                   ui::Alignment::UpperLeft);
    rules.gameObject().setName("NicknameRules");
    ui::rectOf(rules.gameObject()).place({0.5f, 1}, {kRowWidth, 72}, {0, -232});
    panel.nicknameRules = &rules;
    ui::Button& cancel = UIKit::button(editor, "CANCEL", {264, 96}, UIKit::ButtonStyle::Secondary);
    cancel.gameObject().setName(CANCEL_BUTTON);
    // Two buttons of 264 leave 32 between them in the row of 560. They end at 320 + 336 + 96 = 752
    // on the card, within its editing height of 800.
    ui::rectOf(cancel.gameObject()).place({0, 1}, {264, 96}, {0, -336});
    ui::Button& save = UIKit::button(editor, "SAVE", {264, 96});
    save.gameObject().setName(CONFIRM_BUTTON);
    ui::rectOf(save.gameObject()).place({1, 1}, {264, 96}, {0, -336});

    // Filled in by accountSection, so they are valid for the handlers below.
    ui::Button* showCode = nullptr;
    ui::Button* restore = nullptr;
    panel.accountNode = &accountSection(card, panel, showCode, restore);
    ui::Button& account = UIKit::button(card, "ACCOUNT", {180, 72}, UIKit::ButtonStyle::Secondary);
    account.gameObject().setName(ACCOUNT_BUTTON);
    ui::rectOf(account.gameObject()).place({0, 1}, {180, 72}, {24, -28});

    ui::Button& close = UIKit::iconButton(card, "close", 96, UIKit::frame());
    close.gameObject().setName(CLOSE_BUTTON);
    ui::rectOf(close.gameObject()).place({1, 1}, {96, 96}, {-20, -20});

    // The handlers hold weak references, so one that runs after the panel is gone does nothing but
    // click.
    engine::Weak<PanelSettings> weak(&panel);
    engine::Weak<ui::InputField> weakField(&field);
    // The editor has to be shown first, as its field is inactive until then and could not take the
    // focus.
    edit->onClick.addListener([weak, weakField] {
        click();
        if (PanelSettings* p = weak.get())
            p->TouchChangeNickname();
        if (ui::InputField* f = weakField.get())
            f->activate();
    });
    save.onClick.addListener([weak] {
        click();
        if (PanelSettings* p = weak.get())
            p->ConfirmChangeNickname();
    });
    cancel.onClick.addListener([weak] {
        click();
        if (PanelSettings* p = weak.get())
            p->CancelChangeNickname();
    });
    account.onClick.addListener([weak] {
        click();
        if (PanelSettings* p = weak.get())
            p->TouchAccount();
    });
    showCode->onClick.addListener([weak] {
        click();
        if (PanelSettings* p = weak.get())
            p->TouchShowRecoveryCode();
    });
    restore->onClick.addListener([weak] {
        click();
        if (PanelSettings* p = weak.get())
            p->ConfirmRecover();
    });
    engine::Weak<GameObject> weakRoot(&root);
    // Null when the caller names no panel to go back to; closing then just hides this one.
    engine::Weak<GameObject> back(returnTo);
    close.onClick.addListener([weak, weakRoot, back] {
        click();
        // An open edit is cancelled first, so the panel opens in browsing mode next time and the
        // typed name is dropped. Close then uploads earlier changes, such as a new avatar, before
        // the root is hidden and onDisable clears the recovery code.
        if (PanelSettings* p = weak.get()) {
            if (p->isEditing())
                p->CancelChangeNickname();
            p->Close();
        }
        if (GameObject* r = weakRoot.get())
            r->setActive(false);
        if (GameObject* b = back.get())
            b->setActive(true);
    });
    // Sits on the root and not on the editor, because it must still run when the editor is hidden
    // to give the card its full height back.
    auto& fit = root.addComponent<CardFitsMode>();
    fit.card = &ui::rectOf(card);
    fit.editor = &editor;
    // The caller shows the panel by activating the root, with the references above already in
    // place.
    root.setActive(false);
    return root;
}

}  // namespace quarzo
