/*
 * Runs a message from slide-in to destruction: start moves the body, the end of the slide starts
 * the closing task if a count-down is set, and Close destroys the whole object.
 */
#include "ui/MessageDialog.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"

namespace quarzo {

void MessageDialog::start() {
    engine::GameObject* body = dialog.get();
    if (!body)
        return;
    // The dialog can be destroyed during the slide; the weak pointer then makes the callback do
    // nothing.
    engine::Weak<MessageDialog> self(this);
    engine::ui::tween::moveLocal(*body, {0, 0, 0}, 0.5f)
        ->setEase(engine::ui::Ease::OutQuad)
        ->setIgnoreTimeScale()
        ->onComplete([self] {
            MessageDialog* me = self.get();
            // The count is read only when the slide ends, so a setCountDown made before then still
            // takes effect.
            if (me && me->closeCountdown > 0 && me->gameObject().activeInHierarchy())
                me->startTask(me->closeAfterCountdown());
        });
}

engine::Task MessageDialog::closeAfterCountdown() {
    // One second of real time at any steady time scale (the next frame while paused).
    co_await engine::waitSeconds(1.0 * engine::time().timeScale);
    Close();
}

void MessageDialog::SetTitle(const std::string& str) {
    if (engine::ui::Text* t = title.get())
        t->setText(str);
}

void MessageDialog::SetContent(const std::string& content) {
    if (engine::ui::Text* t = message.get())
        t->setText(content);
}

void MessageDialog::setCountDown(std::int32_t second) {
    closeCountdown = second;
    if (engine::GameObject* button = buttonClose.get())
        button->setActive(second <= 0);
}

void MessageDialog::Close() {
    engine::GameObject::destroy(&gameObject());
}

}  // namespace quarzo
