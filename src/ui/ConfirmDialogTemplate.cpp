/*
 * Builds the dialog's tree in code and wires it to a PanelConfirm on the root. That component gets
 * the title and content texts, so a caller can replace them through it, and the two buttons call
 * back into it. Sizes and offsets inside the card are written in reference units and multiplied by
 * kUnit, so a new element needs the same factor to match the rest.
 */
#include "ui/ConfirmDialogTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Text.h"
#include "ui/PanelConfirm.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;

namespace {
// Units of this template per reference unit: it is authored for a 0.6 scale.
constexpr float kUnit = 1.0f / 0.6f;
// 600 x 470 reference units become 1000 x 783.3 here, and 600 x 470 again when shown at 0.6 scale.
constexpr glm::vec2 kCardSize{600 * kUnit, 470 * kUnit};
}  // namespace

engine::GameObject& ConfirmDialogTemplate::build(engine::GameObject* parent) {
    engine::GameObject& root = ui::createUIObject("ConfirmDialog", parent);
    ui::rectOf(root).place({0.5f, 0.5f}, glm::vec2(720, 1280) * kUnit);
    auto& panel = root.addComponent<PanelConfirm>();

    UIKit::scrim(root);
    engine::GameObject& card = UIKit::panel(root, kCardSize, UIKit::panelFill(), kUnit);
    card.setName("Card");
    auto& fit = card.addComponent<ui::ScaleToFit>();
    fit.margin = glm::vec2(40.0f);
    fit.apply();

    ui::Text& title = UIKit::label(card, "CONFIRM", 46 * kUnit, UIKit::title(), true);
    ui::rectOf(title.gameObject())
        .place({0.5f, 1.0f}, {kCardSize.x - 80 * kUnit, 64 * kUnit}, {0, -36 * kUnit});
    panel.title = &title;

    engine::GameObject& rule = ui::createUIObject("Rule", &card);
    ui::rectOf(rule).place({0.5f, 1.0f}, {kCardSize.x - 160 * kUnit, 3 * kUnit}, {0, -108 * kUnit});
    auto& ruleImage = rule.addComponent<ui::Image>();
    ruleImage.setColor(UIKit::hex(0x27E1FF, 0.35f));
    ruleImage.raycastTarget = false;

    ui::Text& content = UIKit::label(card, "", 36 * kUnit, UIKit::body());
    ui::rectOf(content.gameObject())
        .place({0.5f, 0.5f}, {kCardSize.x - 80 * kUnit, 150 * kUnit}, {0, 20 * kUnit});
    // A long question shrinks to fit its box, down to 20 reference units.
    content.bestFit = true;
    content.minFontSize = 20 * kUnit;
    panel.content = &content;

    const glm::vec2 buttonSize{240 * kUnit, 96 * kUnit};
    ui::Button& cancel = UIKit::button(card, "CANCEL", buttonSize, UIKit::ButtonStyle::Secondary);
    cancel.gameObject().setName("ButtonCancel");
    // The buttons' centres lie 135 reference units either side of the middle; at 240 wide each,
    // they leave a gap of 30 between them.
    ui::rectOf(cancel.gameObject()).place({0.5f, 0.0f}, buttonSize, {-135 * kUnit, 48 * kUnit});
    ui::Button& confirm = UIKit::button(card, "CONFIRM", buttonSize);
    confirm.gameObject().setName("ButtonConfirm");
    ui::rectOf(confirm.gameObject()).place({0.5f, 0.0f}, buttonSize, {135 * kUnit, 48 * kUnit});
    // The listeners hold the panel weakly, so a tap after its destruction does nothing.
    engine::Weak<PanelConfirm> weak(&panel);
    cancel.onClick.addListener([weak] {
        if (PanelConfirm* p = weak.get())
            p->Close();
    });
    confirm.onClick.addListener([weak] {
        if (PanelConfirm* p = weak.get())
            p->PressConfirm();
    });
    return root;
}

}  // namespace quarzo
