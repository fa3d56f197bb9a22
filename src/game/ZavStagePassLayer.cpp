/*
 * Copies the passed stage's figures from the current StageSession into the panel each time it is
 * enabled, then slides it in; disabling puts it back for the next pass. Without a session the old
 * texts stay and nothing slides.
 */
#include "game/ZavStagePassLayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "sim/StageSession.h"
#include "ui/OverlaySlide.h"

namespace quarzo {

void ZavStagePassLayer::onEnable() {
    const StageSession* stage = StageSession::current();
    if (!stage)
        return;
    if (auto* t = scoreText.get())
        t->setText(std::to_string(stage->GetScore()));
    if (auto* t = rewardText.get())
        t->setText(std::to_string(stage->GetPassReward()));
    if (auto* t = targetText.get())
        t->setText(std::to_string(stage->GetNextTarget()));
    if (auto* t = titleText.get())
        t->setText("STAGE " + std::to_string(stage->GetStage()));
    if (auto* panel = bg.get())
        slidePanelIn(panel->gameObject());
}

void ZavStagePassLayer::onDisable() {
    if (auto* panel = bg.get()) {
        // Hiding in mid-slide must end the tween first, or it would move the panel away from
        // kRestY again.
        engine::ui::tween::killTweensOf(panel->gameObject());
        panel->gameObject().transform().setLocalPosition({0, kRestY, 0});
    }
}

}  // namespace quarzo
