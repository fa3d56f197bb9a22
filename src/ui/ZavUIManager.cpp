/*
 * Handles the settings switches, panel closing and replay, each starting with the click sound. A
 * switch compares the truncated slider value with the stored preference, saves a change, then
 * resumes or pauses the matching audio controller.
 */
#include "ui/ZavUIManager.h"

#include "audio/ZavBmgController.h"
#include "audio/ZavSoundController.h"
#include "config/ZavGameConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace quarzo {

void ZavUIManager::ButtonClick() {
    if (ZavSoundController::instance)
        ZavSoundController::instance->playButton();
}

void ZavUIManager::MusicSetting(float val) {
    ButtonClick();
    const int value = static_cast<int>(val);  // truncation toward zero
    // With music stored as on, 0.9 truncates to 0, differs from 1, and so is saved as off.
    if (value == (ZavGameConfig::IsBMGOn() ? 1 : 0))
        return;
    ZavGameConfig::SaveBMGPrefs(value);
    if (!ZavBmgController::instance)
        return;
    if (value == 1)
        ZavBmgController::instance->Resume();
    else
        ZavBmgController::instance->Pause();
}

void ZavUIManager::EffectSetting(float val) {
    ButtonClick();
    const int value = static_cast<int>(val);
    if (value == (ZavGameConfig::IsAudioOn() ? 1 : 0))
        return;
    // Saved before the controller check, so the choice is kept even when no sound controller
    // exists.
    ZavGameConfig::SaveAudioPrefs(value);
    if (!ZavSoundController::instance)
        return;
    if (value == 1)
        ZavSoundController::instance->Resume();
    else
        ZavSoundController::instance->Pause();
}

void ZavUIManager::closeDialog(engine::GameObject* panel) {
    ButtonClick();
    if (panel)
        panel->setActive(false);
}

void ZavUIManager::ReplayBtnCallfun() {
    ButtonClick();
    // The time scale belongs to the engine, not the scene, so reloading alone wouldn't reset it.
    if (ZavGameConfig::instance)
        engine().time().timeScale = ZavGameConfig::instance->gameTimeScale;
    engine().scenes().loadScene(engine().scenes().activeSceneName());
}

}  // namespace quarzo
