/*
 * Marks the holder object persistent before the task starts, so that it is still there once
 * StartScene replaces the boot scene.
 */
#include "ui/ZavStartController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace quarzo {

void ZavStartController::start() {
    if (engine::GameObject* holder = gameController.get())
        engine::GameObject::dontDestroyOnLoad(*holder);
    startTask([](ZavStartController* self) -> engine::Task {
        co_await engine::waitSeconds(0.5);
        self->engine().scenes().loadScene("StartScene");
    }(this));
}

}  // namespace quarzo
