/*
 * Builds the settings panel in code, wires it up and returns its root object. The build lays out
 * the scrim and the card, makes both switches with one helper, hands the sliders and the ad slot
 * to the controller, then connects slider changes and the close button to the manager. The row
 * icons stay outside that wiring: a small component on each row reads its slider on every update.
 */
#include "ui/SettingsPanelTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "ui/PlayerBadge.h"
#include "ui/UIKit.h"
#include "ui/ZavSettingController.h"
#include "ui/ZavUIManager.h"

namespace quarzo {

namespace ui = engine::ui;

namespace {

constexpr glm::vec2 kCardSize{600, 600};

// Keeps a row's icon on the state its switch shows, however the value was set.
class SwitchIcon : public engine::Component {
  public:
    engine::Weak<ui::Slider> slider;
    engine::Weak<ui::Image> icon;
    engine::Sprite on, off;

    // Reading the slider here instead of listening for changes also covers its first state. With
    // the slider or the icon gone, nothing happens.
    void update() override {
        ui::Slider* s = slider.get();
        ui::Image* i = icon.get();
        if (!s || !i)
            return;
        // Only the full value counts as on: 1.0 is on, 0.99 is off.
        const bool isOn = s->value() >= 1.0f;
        i->sprite = isOn ? on : off;
        i->setColor(isOn ? UIKit::cyan() : UIKit::hint());
    }
};

// One row: an icon that shows the state, a name, and the switch at the right.
ui::Slider& settingRow(engine::GameObject& card, float y, const std::string& name,
                       const std::string& iconOn, const std::string& iconOff) {
    // The strip is 600 - 64 = 536 wide, the same width as the profile row, so the rows line up.
    ui::Image& strip = UIKit::inset(card, {kCardSize.x - 64, 112});
    ui::rectOf(strip.gameObject()).setAnchoredPosition({0, y});
    engine::GameObject& row = strip.gameObject();
    ui::Image& icon = UIKit::icon(row, "Sprites/icons/" + iconOn, {56, 56}, UIKit::cyan());
    ui::rectOf(icon.gameObject()).place({0, 0.5f}, {56, 56}, {32, 0});
    ui::Text& label =
        UIKit::label(row, name, UIKit::kBodySize, UIKit::title(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(label.gameObject()).place({0, 0.5f}, {260, 64}, {112, 0});
    ui::Slider& toggle = UIKit::onOffSwitch(row);
    ui::rectOf(toggle.gameObject()).place({1, 0.5f}, {128, 64}, {-28, 0});
    // The follower sits on the row it serves. Both sprites are loaded once here, so that its
    // update only swaps them.
    auto& follower = row.addComponent<SwitchIcon>();
    follower.slider = &toggle;
    follower.icon = &icon;
    follower.on = ui::loadSprite("Sprites/icons/" + iconOn);
    follower.off = ui::loadSprite("Sprites/icons/" + iconOff);
    return toggle;
}

}  // namespace

engine::GameObject& SettingsPanelTemplate::build(engine::GameObject* parent,
                                                 ZavUIManager* manager) {
    engine::GameObject& root = ui::createUIObject("SettingLayer", parent);
    // The root covers the screen, so the scrim has the whole area to fill while the card keeps its
    // own size.
    ui::sizeToScreen(ui::rectOf(root));
    // This has to come before the weak reference is taken below, so that the listeners get the
    // manager really in use. An added manager lives on the root and goes when the panel goes.
    if (!manager)
        manager = &root.addComponent<ZavUIManager>();
    UIKit::scrim(root);

    engine::GameObject& card = UIKit::panel(root, kCardSize);
    card.setName("Card");
    ui::Text& title = UIKit::label(card, "SETTINGS", 44, UIKit::title(), true);
    ui::rectOf(title.gameObject()).place({0.5f, 1.0f}, {400, 64}, {0, -36});

    auto& controller = root.addComponent<ZavSettingController>();
    PlayerBadge::settingsEntry(card, {kCardSize.x - 64, 112}, {0, 125}, root);
    // The rows are 120 apart and 112 high, which leaves a gap of 8: the profile row at 125, then
    // 5, then -115.
    ui::Slider& music = settingRow(card, 5, "MUSIC", "music", "music_off");
    ui::Slider& sound = settingRow(card, -115, "SOUND", "speaker", "speaker_off");
    controller.musicBar = &music;
    controller.audioBar = &sound;
    // Weak, because a manager passed in may go before the panel does; the listeners then do
    // nothing.
    engine::Weak<ZavUIManager> weakManager(manager);
    music.onValueChanged.addListener([weakManager](float v) {
        if (ZavUIManager* m = weakManager.get())
            m->MusicSetting(v);
    });
    sound.onValueChanged.addListener([weakManager](float v) {
        if (ZavUIManager* m = weakManager.get())
            m->EffectSetting(v);
    });

    // Where the host may place a native ad: below the switches.
    engine::GameObject& slot = ui::createUIObject("NativeAdSlot", &card);
    ui::rectOf(slot).place({0.5f, 0.0f}, {452, 72}, {0, 28});
    // The controller gets the slot object itself, with the hint as its child.
    controller.rect = &slot;
    ui::Text& hint = UIKit::label(slot, "Saved on this device", UIKit::kHintSize, UIKit::hint());
    ui::rectOf(hint.gameObject()).stretch();

    ui::Button& close = UIKit::iconButton(card, "close", 96, UIKit::frame());
    close.gameObject().setName("SettingsCloseButton");
    ui::rectOf(close.gameObject()).place({1, 1}, {96, 96}, {-20, -20});
    // The root is what gets closed, not the card, since the scrim hangs on the root as well.
    engine::Weak<engine::GameObject> weakRoot(&root);
    close.onClick.addListener([weakManager, weakRoot] {
        if (ZavUIManager* m = weakManager.get())
            m->closeDialog(weakRoot.get());
    });
    return root;
}

}  // namespace quarzo
