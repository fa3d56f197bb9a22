/*
 * Passes pointer events on the shoot button to the current ZavShooter: down starts the shot, click
 * ends it, exit cancels. With no shooter set, an event is logged and has no other effect.
 */
#include "game/ZavUIButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "sim/ZavShooter.h"
#include "ui/ZavEventTriggerListener.h"

namespace quarzo {

void ZavUIButton::start() {
    shootBtn = getComponent<engine::ui::Button>();
    ZavEventTriggerListener& listener = ZavEventTriggerListener::Get(gameObject());
    // The callbacks hold a bare this pointer, so the listener must not fire them once this
    // component is gone.
    listener.onDown = [this](engine::GameObject& obj) { shootBtnDown(obj); };
    listener.onClick = [this](engine::GameObject& obj) { shootBtnUp(obj); };
    listener.onExit = [this](engine::GameObject& obj) { shootBtnCancel(obj); };
}

void ZavUIButton::shootBtnDown(engine::GameObject&) {
    engine::log("shootBtnDown");
    if (ZavShooter::shooter)
        ZavShooter::shooter->shootBtnClickStart();
}

void ZavUIButton::shootBtnUp(engine::GameObject&) {
    engine::log("shootBtnUp");
    if (ZavShooter::shooter)
        ZavShooter::shooter->shootBtnClickEnd();
}

void ZavUIButton::shootBtnCancel(engine::GameObject&) {
    engine::log("shootBtnCancel");
    if (ZavShooter::shooter)
        ZavShooter::shooter->shootBtnClickCancel();
}

}  // namespace quarzo
