/*
 * Runs the wait and the scene load in one task, updating the progress value as it goes.
 */
#include "ui/ZavLoadingController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "ui/ZavGame.h"

namespace quarzo {

// The unset mode 0 matches neither test and falls through to GameEndless.
const char* ZavLoadingController::sceneForPlayMode() {
    if (ZavGame::playMode == ZavPlayMode::STAGE)
        return "GameStage";
    return ZavGame::playMode == ZavPlayMode::TIME ? "GameTime" : "GameEndless";
}

float ZavLoadingController::progress() const {
    return progress_;
}

void ZavLoadingController::start() {
    engine::log("======Start Loading======");
    // `this` is passed as a parameter, not captured: a coroutine copies its parameters into its
    // frame, while captures would die with the temporary lambda.
    startTask([](ZavLoadingController* self) -> engine::Task {
        // The progress indicator fills over the wait, then follows the load.
        const double wait = 1.0;
        const double begin = engine::time().time;
        while (engine::time().time - begin < wait) {
            // Halfway, 0.5 * 0.9 = 0.45; the last tenth is left for the load.
            self->progress_ = static_cast<float>((engine::time().time - begin) / wait) * 0.9f;
            co_await engine::nextFrame();
        }
        auto load = self->engine().scenes().loadSceneAsync(sceneForPlayMode());
        engine::log("======End Loading======");
        self->progress_ = 0.9f;
        co_await engine::waitForLoad(load);
        self->progress_ = 1.0f;
    }(this));
}

}  // namespace quarzo
