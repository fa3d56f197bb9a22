/*
 * Instantiates message and confirm dialogs from prefabs and hangs them under the caller's parent
 * or, without one, under a canvas found by name. Both makers check the template, instantiate it,
 * fetch the dialog component, fill in the text and size the rect to the screen. Either one returns
 * null when its template is unset or lacks the expected component, so callers must check the
 * result.
 */
#include "ui/UIController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/ConfirmDialogTemplate.h"
#include "ui/MessageDialog.h"
#include "ui/MessageDialogTemplate.h"
#include "ui/PanelConfirm.h"

namespace quarzo {

UIController* UIController::instance = nullptr;

namespace {
constexpr const char* kPopupLayerName = "PopupCanvas";
// Over the screens' canvases (which use orders below 100).
constexpr int kPopupSortingOrder = 100;
}  // namespace

UIController::UIController()
    : msgDialogTemplate(MessageDialogTemplate::build),
      confirmDialogTemplate(ConfirmDialogTemplate::build) {}

void UIController::awake() {
    // A duplicate leaves before claiming `instance`, so its own onDestroy finds another pointer
    // there and keeps the registration.
    if (instance && instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    engine::GameObject::dontDestroyOnLoad(gameObject());
}

void UIController::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

engine::GameObject& UIController::popupLayer() {
    // Looked up by name on each call instead of cached, because the canvas goes with its scene and
    // a stored pointer would dangle after a load.
    if (engine::GameObject* existing = engine::GameObject::find(kPopupLayerName))
        return *existing;
    return engine::ui::createCanvas(kPopupLayerName, kPopupSortingOrder).gameObject();
}

MessageDialog* UIController::ShowMsgDialog(engine::GameObject* parent, const std::string& msg,
                                           std::int32_t countDown) {
    if (!msgDialogTemplate)
        return nullptr;
    engine::GameObject& holder = parent ? *parent : popupLayer();
    engine::GameObject& object = engine::instantiate(msgDialogTemplate, &holder);
    object.transform().setLocalScale({1, 1, 1});
    object.transform().setLocalPosition({0, 0, 0});
    auto* dialog = object.getComponent<MessageDialog>();
    if (!dialog)
        return nullptr;
    dialog->SetContent(msg);
    engine::ui::sizeToScreen(engine::ui::rectOf(object));
    // Callers pass 2 or 3 for messages that should go away on their own.
    dialog->setCountDown(countDown);
    return dialog;
}

MessageDialog* UIController::ShowMsgDialog(const std::string& msg, std::int32_t countDown) {
    return ShowMsgDialog(nullptr, msg, countDown);
}

PanelConfirm* UIController::ShowConfirmDialog(engine::GameObject* parent, const std::string& title,
                                              const std::string& msg,
                                              std::function<void()> onConfirm) {
    if (!confirmDialogTemplate)
        return nullptr;
    engine::GameObject& holder = parent ? *parent : popupLayer();
    engine::GameObject& object = engine::instantiate(confirmDialogTemplate, &holder);
    auto* panel = object.getComponent<PanelConfirm>();
    if (!panel)
        return nullptr;
    // Calling an empty std::function throws, so only a set one is handed to the panel.
    if (onConfirm)
        panel->addConfirmAction(std::move(onConfirm));
    object.transform().setLocalScale({1, 1, 1});
    object.transform().setLocalPosition({0, 0, 0});
    panel->setTitle(title);
    panel->setContent(msg);
    engine::ui::sizeToScreen(engine::ui::rectOf(object));
    return panel;
}

}  // namespace quarzo
