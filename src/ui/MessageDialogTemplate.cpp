/*
 * Builds the message's tree and hands its parts to the MessageDialog on the root: the body to
 * slide, the two texts to fill and the button to hide. The texts, the rule and the button are
 * children of the body, so they travel with it, while the scrim is made on the root and does not
 * take part in the slide.
 */
#include "ui/MessageDialogTemplate.h"

#include "audio/ZavSoundController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/MessageDialog.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;

namespace {
constexpr glm::vec2 kBodySize{600, 420};
// Where the body waits before it slides in: above the top of the tallest phones' canvas.
constexpr float kStartHeight = 1200;
}  // namespace

engine::GameObject& MessageDialogTemplate::build(engine::GameObject* parent) {
    engine::GameObject& root = ui::createUIObject("MessageDialog", parent);
    ui::rectOf(root).place({0.5f, 0.5f}, {720, 1280});
    auto& dialog = root.addComponent<MessageDialog>();

    UIKit::scrim(root);
    engine::GameObject& body = UIKit::panel(root, kBodySize);
    body.setName("Dialog");
    // MessageDialog::start moves the local position from here to zero, which brings the body down
    // into view.
    body.transform().setLocalPosition({0, kStartHeight, 0});
    dialog.dialog = &body;

    ui::Text& title = UIKit::label(body, "NOTICE", 44, UIKit::title(), true);
    ui::rectOf(title.gameObject()).place({0.5f, 1.0f}, {kBodySize.x - 80, 64}, {0, -36});
    dialog.title = &title;

    // A thin neon rule under the title.
    engine::GameObject& rule = ui::createUIObject("Rule", &body);
    // The rule is 440 wide in a body of 600, leaving 80 on either side.
    ui::rectOf(rule).place({0.5f, 1.0f}, {kBodySize.x - 160, 3}, {0, -108});
    auto& ruleImage = rule.addComponent<ui::Image>();
    ruleImage.setColor(UIKit::hex(0x27E1FF, 0.35f));
    ruleImage.raycastTarget = false;

    ui::Text& message = UIKit::label(body, "", 34, UIKit::body());
    ui::rectOf(message.gameObject()).place({0.5f, 0.5f}, {kBodySize.x - 80, 140}, {0, 10});
    // A long message shrinks to fit its box, down to size 20.
    message.bestFit = true;
    message.minFontSize = 20;
    dialog.message = &message;

    ui::Button& ok = UIKit::button(body, "OK", {280, 96});
    ok.gameObject().setName("ButtonClose");
    ui::rectOf(ok.gameObject()).place({0.5f, 0.0f}, {280, 96}, {0, 48});
    // Held weakly, so a tap after the dialog's destruction closes nothing.
    engine::Weak<MessageDialog> weak(&dialog);
    ok.onClick.addListener([weak] {
        if (ZavSoundController::instance)
            ZavSoundController::instance->playButton();
        if (MessageDialog* d = weak.get())
            d->Close();
    });
    // setCountDown hides this object when it is given a positive count.
    dialog.buttonClose = &ok.gameObject();
    return root;
}

}  // namespace quarzo
