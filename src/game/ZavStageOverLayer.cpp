/*
 * Shows the figures of a finished stage run and holds the game meanwhile: enabling pauses the
 * current session, reports the score and fills the texts, and disabling resumes it. The numbers
 * come from StageSession; the controller is asked only about the record. Without a current session
 * enabling does nothing, so the panel neither fills nor slides in.
 */
#include "game/ZavStageOverLayer.h"

#include "audio/UISounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/GameControllerStage.h"
#include "social/GameSDKManager.h"
#include "ui/MessageDialog.h"
#include "ui/OverlaySlide.h"

namespace quarzo {

namespace {

void setNumber(const engine::Weak<engine::ui::Text>& text, int value) {
    if (auto* t = text.get())
        t->setText(std::to_string(value));
}

}  // namespace

void ZavStageOverLayer::onEnable() {
    StageSession* stage = StageSession::current();
    if (!stage)
        return;
    stage->PauseGame();
    // The button is only ever switched on here. This undoes the switch-off of an earlier press;
    // without a video its state is left as it was.
    if (GameSDKManager::HasVideo())
        if (auto* button = doubleBtn.get())
            button->setInteractable(true);
    const GameControllerStage* controller = GameControllerStage::instance;
    // Set both ways, so the image of an earlier record run does not linger. A missing controller
    // counts as no record.
    if (auto* record = recoredImage.get())
        record->gameObject().setActive(controller && controller->isNewRecord());
    const int score = stage->GetScore();
    GameSDKManager::googleUploadLB(score, 0);
    GameSDKManager::FacebookUpload(score);
    setNumber(scoreText, score);
    setNumber(stageText, stage->GetStage());
    setNumber(totalText, stage->GetShootTotal());
    setNumber(fieldGoalText, stage->GetFieldGoalCount());
    setNumber(cleanShotsText, stage->GetCleanShotsCount());
    setNumber(percentText, stage->GetGoalPercent());
    setNumber(rewarText, stage->GetTotalReward());
    if (auto* panel = bg.get())
        slidePanelIn(panel->gameObject());
}

void ZavStageOverLayer::onDisable() {
    // Resuming here, not in a button's action, ends the pause whichever way the panel is hidden.
    if (StageSession* stage = StageSession::current())
        stage->ResumeGame();
    if (auto* panel = bg.get()) {
        // Stops a slide still under way, which would otherwise overwrite the rest position set
        // next.
        engine::ui::tween::killTweensOf(panel->gameObject());
        panel->gameObject().transform().setLocalPosition({0, kRestY, 0});
    }
}

void ZavStageOverLayer::DoubleUpBtnCallback() {
    sounds::button();
    if (GameSDKManager::HasVideo()) {
        // Stays off until the panel is enabled again with a video available.
        if (auto* button = doubleBtn.get())
            button->setInteractable(false);
        return;
    }
    ShowMessage();
}

void ZavStageOverLayer::ShowMessage() {
    if (!dialogTemplate)
        return;
    engine::GameObject& dialog = engine::instantiate(dialogTemplate, &gameObject());
    dialog.transform().setLocalScale({1, 1, 1});
    dialog.transform().setLocalPosition({0, 0, 0});
    if (auto* message = dialog.getComponent<MessageDialog>())
        message->SetContent("Videos not available!");
    engine::ui::sizeToScreen(engine::ui::rectOf(dialog));
}

}  // namespace quarzo
