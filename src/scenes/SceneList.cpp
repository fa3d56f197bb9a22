/*
 * Passes the engine's one global registry to each scene file's register function in turn; a new
 * scene needs its call added to this list.
 */
#include "scenes/SceneList.h"

#include "engine/core/Scene.h"

namespace quarzo {

void registerGameScenes() {
    engine::SceneRegistry& scenes = engine::SceneRegistry::global();
    registerBootScene(scenes);
    registerStartScene(scenes);
    registerLoadingScene(scenes);
    registerGameModeScenes(scenes);
    registerBallScene(scenes);
    registerStageScene(scenes);
    registerCourtScene(scenes);
    registerPowerCourtScene(scenes);
    registerUIGalleryScenes(scenes);
}

}  // namespace quarzo
