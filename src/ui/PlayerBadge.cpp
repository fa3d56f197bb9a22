/*
 * Builds the avatar and nickname pair in two sizes, for the menu and for the settings card. The
 * pictures and names are kept current by the AvatarImage and NickName components added to them, so
 * the callers have nothing to refresh. The settings row also builds the profile panel and wires
 * the tap that swaps the two panels.
 */
#include "ui/PlayerBadge.h"

#include "audio/ZavSoundController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/AvatarImage.h"
#include "ui/NickName.h"
#include "ui/ProfilePanelTemplate.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// The player's avatar at `diameter`, with the user icon as its designed picture.
ui::Image& avatar(GameObject& parent, float diameter) {
    ui::Image& image = UIKit::icon(parent, "Sprites/icons/user", glm::vec2(diameter));
    image.gameObject().setName("PlayerAvatar");
    image.gameObject().addComponent<AvatarImage>();
    return image;
}

ui::Text& nickname(GameObject& parent, float size) {
    ui::Text& text =
        UIKit::label(parent, "", size, UIKit::title(), true, ui::Alignment::MiddleLeft);
    text.gameObject().setName("PlayerNickname");
    // A long name stays on one line and shrinks instead, down to 70 percent: 28 goes no lower than
    // 19.6.
    text.wrap = false;
    text.bestFit = true;
    text.minFontSize = size * 0.7f;
    text.gameObject().addComponent<NickName>();
    return text;
}

}  // namespace

GameObject& PlayerBadge::menuChip(GameObject& parent) {
    // A corner radius of 32 is half the height of 64, which makes the ends round.
    ui::Image& pill = UIKit::inset(parent, {300, 64}, UIKit::hex(0x0B1026, 0.8f), 32);
    GameObject& chip = pill.gameObject();
    chip.setName(MENU_CHIP);
    ui::Image& face = avatar(chip, 56);
    // The 56 unit face leaves 4 units above and below in the 64 unit pill, the same as its offset
    // from the left.
    ui::rectOf(face.gameObject()).place({0, 0.5f}, {56, 56}, {4, 0});
    ui::Text& name = nickname(chip, 28);
    // The face ends at 4 + 56 = 60, so the name starts 12 units after it.
    ui::rectOf(name.gameObject()).stretch({72, 0, 20, 0});
    return chip;
}

GameObject& PlayerBadge::settingsEntry(GameObject& card, glm::vec2 size, glm::vec2 position,
                                       GameObject& settings) {
    GameObject& row = ui::createUIObject(SETTINGS_ENTRY, &card);
    ui::rectOf(row).place({0.5f, 0.5f}, size, position);
    ui::Image& strip = UIKit::inset(row, size);
    ui::rectOf(strip.gameObject()).stretch();
    // The strip covers the row and catches the taps for its button.
    strip.raycastTarget = true;
    ui::Image& face = avatar(row, 80);
    ui::rectOf(face.gameObject()).place({0, 0.5f}, {80, 80}, {20, 0});
    ui::Text& heading = UIKit::label(row, "PROFILE", UIKit::kHintSize, UIKit::cyan(), true,
                                     ui::Alignment::MiddleLeft);
    heading.shadowOffset = {0, 0};
    // Texts start at 116, 16 after the face (20 + 80). A width of size.x - 200 ends them 84 before
    // the right edge, clear of the arrow, which takes up the last 72.
    ui::rectOf(heading.gameObject()).place({0, 0.5f}, {size.x - 200, 32}, {116, 20});
    ui::Text& name = nickname(row, UIKit::kBodySize);
    ui::rectOf(name.gameObject()).place({0, 0.5f}, {size.x - 200, 44}, {116, -14});
    // The back arrow turned round: this row leads on.
    ui::Image& arrow = UIKit::icon(row, "Sprites/icons/back", {44, 44}, UIKit::hint());
    ui::rectOf(arrow.gameObject()).place({1, 0.5f}, {44, 44}, {-28, 0});
    arrow.gameObject().transform().setLocalScale({-1, 1, 1});

    auto& button = row.addComponent<ui::Button>();
    button.targetGraphic = &strip;
    // Built beside the settings panel, not inside it, or hiding the settings would hide the
    // profile too.
    GameObject& profile = ProfilePanelTemplate::build(settings.parent(), &settings);
    // Weak, so a tap after either panel is destroyed skips it.
    engine::Weak<GameObject> weakSettings(&settings);
    engine::Weak<GameObject> weakProfile(&profile);
    button.onClick.addListener([weakSettings, weakProfile] {
        if (ZavSoundController::instance)
            ZavSoundController::instance->playButton();
        if (GameObject* s = weakSettings.get())
            s->setActive(false);
        if (GameObject* p = weakProfile.get())
            p->setActive(true);
    });
    return row;
}

}  // namespace quarzo
