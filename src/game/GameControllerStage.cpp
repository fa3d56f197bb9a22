#include "game/GameControllerStage.h"

#include <fmt/format.h>

#include "audio/UISounds.h"
#include "audio/ZavBmgController.h"
#include "audio/ZavSoundController.h"
#include "config/ZavGameConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "game/CounterText.h"

namespace quarzo {

GameControllerStage* GameControllerStage::instance = nullptr;

namespace {

void setText(const engine::Weak<engine::ui::Text>& text, const std::string& value) {
    if (auto* t = text.get())
        t->setText(value);
}

void setActive(const engine::Weak<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get())
        o->setActive(active);
}

// The clock's tick starts five seconds before the end.
constexpr int kTickFrom = 5;

}  // namespace

GameControllerStage::GameControllerStage()
    : RewardedVideoCaller(*this, "stage_mode", "ControllerStage") {}

void GameControllerStage::awake() {
    StageSession::awake();
    instance = this;
}

void GameControllerStage::onDestroy() {
    if (instance == this)
        instance = nullptr;
    StageSession::onDestroy();
}

void GameControllerStage::start() {
    gameConfig = ZavGameConfig::instance;
    if (!stages && gameConfig) {
        const ZavGameConfig* config = gameConfig;
        stages = [config](int id) { return config->GetStageConfigById(id); };
    }
    StageSession::start();
    if (ZavGameConfig::IsBMGOn() && ZavBmgController::instance)
        ZavBmgController::instance->PlayInGame();
}

float GameControllerStage::playTimeScale() const {
    // The live instance, not the pointer kept at start: at teardown the configuration may be
    // gone before an overlay's onDisable resumes the game.
    const ZavGameConfig* config = ZavGameConfig::instance;
    return config ? config->gameTimeScale : 1.0f;
}

void GameControllerStage::RefreshStage() {
    setText(stageText, std::to_string(currentStage));
}

void GameControllerStage::RefreshTime() {
    if (timeLeft <= kTickFrom && ZavSoundController::instance)
        ZavSoundController::instance->playCountDown();
    setText(timeText, formatD3(timeLeft));
}

void GameControllerStage::RefreshScore() {
    setText(scoreText, formatD3(score));
}

void GameControllerStage::RefreshTarget() {
    setText(targetText, formatD3(targetScore));
}

void GameControllerStage::onStageChanged() {
    RefreshStage();
    RefreshTarget();
}

bool GameControllerStage::showCountDown() {
    engine::GameObject* layer = countDownLayer.get();
    if (!layer)
        return false;
    setText(countDownText,
            fmt::format("Stage {}: reach {} in {} seconds", currentStage, targetScore, timeLeft));
    layer->setActive(true);
    return true;
}

void GameControllerStage::onBasketMotion(bool moving) {
    setActive(flashLight, moving);
}

void GameControllerStage::showGameOver() {
    setActive(reviveLayer, true);
}

void GameControllerStage::hideGameOver() {
    setActive(reviveLayer, false);
}

void GameControllerStage::showStagePassed() {
    setActive(passLayer, true);
    if (ZavSoundController::instance)
        ZavSoundController::instance->playGoal();
}

void GameControllerStage::hideStagePassed() {
    setActive(passLayer, false);
}

int GameControllerStage::mostStagesPassed() {
    return engine::Preferences::getInt(kMostStagesKey, 0);
}

void GameControllerStage::showResult() {
    // Decided before the panel reads it: a record is a run beyond every earlier run.
    newRecord_ = stagesPassed() > mostStagesPassed();
    if (newRecord_)
        engine::Preferences::setInt(kMostStagesKey, stagesPassed());
    sounds::gameOver();
    // A run ended during a count-down (the HUD's quit) closes it: the result pauses the game, so
    // the count-down would stand frozen behind it.
    setActive(countDownLayer, false);
    setActive(overLayer, true);
}

void GameControllerStage::PressReviveButton() {
    sounds::button();
    if (!reviveOffered())
        return;
    showRewardedVideo();  // without a video the offer's tip says so
}

void GameControllerStage::PressGiveupButton() {
    sounds::button();
    hideGameOver();
    GameOver();
}

void GameControllerStage::TouchQuitEarly() {
    sounds::button();
    GameOver();
}

void GameControllerStage::TouchQuit() {
    sounds::button();
    engine().scenes().loadScene("StartScene");
}

}  // namespace quarzo
