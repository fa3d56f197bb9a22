#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/AchieveConfig.h"
#include "config/AvatarConfig.h"
#include "config/BallConfig.h"
#include "config/BallMaterials.h"
#include "config/StageConfig.h"
#include "engine/core/Component.h"

namespace engine {
class Material;
}

namespace quarzo {

// The game's static configuration: stages, ball skins, avatars, achievements, the ball skins'
// materials, the audio switches and the ball in use (both in the preference store), the game
// time scale and the game server base URL. A component of the persistent "Global" object;
// the first one parses the configuration files and becomes the instance, a later one destroys
// its own object.
class ZavGameConfig : public engine::Component {
  public:
    static ZavGameConfig* instance;

    // The engine time scale the game modes restore when play runs.
    float gameTimeScale = 1.0f;
    static constexpr const char* appName = "quarzo";
    // The game server: an https address ending in "/quarzo", without a trailing slash (plain
    // http only on loopback). Set from the settings at start-up (GameSettings).
    static std::string homeUrl;
    // Element id - 1 is the material of ball id `id`, made when first read.
    BallMaterials::Table ballMaterials;
    std::string stageFileData;
    std::vector<StageConfig> stageConfigs;
    std::string ballFileData;
    std::vector<BallConfig> ballsConfig;
    // The avatars by id, in the file's order (a repeated id keeps the first one's place).
    std::vector<AvatarConfig> avatarsCfg;
    std::vector<AchieveConfig> achievesConfig;

    std::string typeName() const override { return "ZavGameConfig"; }
    void awake() override;
    void onDestroy() override;

    const std::vector<BallConfig>& BallsConfig() const { return ballsConfig; }
    const std::vector<AchieveConfig>& AchievesConfig() const { return achievesConfig; }

    // "TIME LIMIT" for the time-limit level code, "ENDLESS" for every other level code.
    static std::string singleLevelName(int level);

    // Loads and parses the three configuration files; ConfigError when one is missing or
    // malformed.
    void FirstInit();
    void ReadStageConfig();
    void ReadAvatarsConfig();
    void ReadBallsConfig();

    // Stages above 5 are derived from stage 5: 50 more points per stage, same time and reward.
    std::optional<StageConfig> GetStageConfigById(int id) const;
    std::optional<AvatarConfig> GetAvatarCfg(int id) const;
    std::optional<BallConfig> GetBallDataWithId(int id) const;

    // Preference-store switches ("Music", "Audio": 1 on, written as 1 when first read and
    // missing) and the ball in use ("Ball_Using", 1 when missing, not written).
    static bool IsBMGOn();
    static bool IsAudioOn();
    static void SaveBMGPrefs(int val);
    static void SaveAudioPrefs(int val);
    static int GetInUsingBall();
    static void UsingBall(int id);
    // ballMaterials[GetInUsingBall() - 1]; the first material when the stored id is out of
    // range, null when there are no materials.
    std::shared_ptr<engine::Material> GetBallMaterial() const;
};

}  // namespace quarzo
