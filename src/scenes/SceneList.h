#pragma once

namespace engine {
class SceneRegistry;
}

namespace quarzo {

// The scene a run starts in unless --scene names another.
inline constexpr const char* kBootScene = "Boot";

// Registers every scene of the game by name with the engine's registry: "Boot", "StartScene",
// "LoadingScene", "GameTime", "GameEndless", "GameStage", the ball store "BallScene", the
// free-throw "court", the power shooter's "PowerCourt" and the "ui-gallery" scenes. Start-up calls
// it once; a second call only registers the same builders again.
void registerGameScenes();

// Each scene file's share of the list.
void registerBootScene(engine::SceneRegistry& scenes);
void registerStartScene(engine::SceneRegistry& scenes);
void registerLoadingScene(engine::SceneRegistry& scenes);
void registerGameModeScenes(engine::SceneRegistry& scenes);
void registerBallScene(engine::SceneRegistry& scenes);
void registerStageScene(engine::SceneRegistry& scenes);
void registerCourtScene(engine::SceneRegistry& scenes);
void registerPowerCourtScene(engine::SceneRegistry& scenes);
void registerUIGalleryScenes(engine::SceneRegistry& scenes);

}  // namespace quarzo
