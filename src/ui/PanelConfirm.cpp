/*
 * Shows a question made from the shared dialog template and runs the added listeners when the
 * player confirms. The caller creates the panel, sets its texts and adds actions, keeping the
 * returned id if it means to remove one later.
 */
#include "ui/PanelConfirm.h"

#include "audio/ZavSoundController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/UIController.h"

namespace quarzo {

namespace {
void playButton() {
    if (ZavSoundController::instance)
        ZavSoundController::instance->playButton();
}
}  // namespace

PanelConfirm* PanelConfirm::createInstance(engine::GameObject* parentObj) {
    UIController* ui = UIController::instance;
    // Callers must be ready for null: without a controller or a template there is no dialog.
    if (!ui || !ui->confirmDialogTemplate)
        return nullptr;
    engine::GameObject& parent = parentObj ? *parentObj : UIController::popupLayer();
    engine::GameObject& object = engine::instantiate(ui->confirmDialogTemplate, &parent);
    auto* panel = object.getComponent<PanelConfirm>();
    if (!panel)
        return nullptr;
    // False by default, so a panel placed in a scene is only hidden by Close.
    panel->isDeleteOnClose = true;
    object.transform().setLocalScale({0.6f, 0.6f, 0.6f});
    object.transform().setLocalPosition({0, 0, 0});
    return panel;
}

void PanelConfirm::setTitle(const std::string& t) {
    if (engine::ui::Text* text = title.get())
        text->setText(t);
}

void PanelConfirm::setContent(const std::string& c) {
    if (engine::ui::Text* text = content.get())
        text->setText(c);
}

engine::ui::UIEvent<>::Id PanelConfirm::addConfirmAction(std::function<void()> action) {
    return OnConfirmAction.addListener(std::move(action));
}

void PanelConfirm::removeConfirmAction(engine::ui::UIEvent<>::Id id) {
    OnConfirmAction.removeListener(id);
}

void PanelConfirm::PressConfirm() {
    playButton();
    // The actions run while the panel is still active; one that shows it again is undone by the
    // next line.
    OnConfirmAction.invoke();
    gameObject().setActive(false);
}

void PanelConfirm::Close() {
    playButton();
    gameObject().setActive(false);
    if (isDeleteOnClose)
        engine::GameObject::destroy(&gameObject());
}

}  // namespace quarzo
