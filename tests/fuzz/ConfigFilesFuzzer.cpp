// The three configuration files as the game's start-up reads them: ZavGameConfig::FirstInit
// loads Config/StageData, Config/AvatarsData and Config/BallsData from the assets folder, then
// the ball skins' materials are built from the balls read. The input is the three files in that
// order, each ended by a line "---". A file that is not in its layout must end in ConfigError,
// never in anything else.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "config/BallMaterials.h"
#include "config/ConfigError.h"
#include "config/ZavGameConfig.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"

using namespace quarzo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder assets;
    static const bool quiet = (engine::Log::setStderr(false), true);
    (void)quiet;
    const auto files = fuzz::parts(fuzz::bytes(data, size), 3);
    assets.write("Config/StageData.json", files[0]);
    assets.write("Config/AvatarsData.json", files[1]);
    assets.write("Config/BallsData.json", files[2]);
    engine::Resources::setRoot(assets.path());

    ZavGameConfig config;
    try {
        config.FirstInit();
    } catch (const ConfigError& error) {
        fuzz::check(!error.resource().empty(), "a configuration error naming no file");
        return 0;
    }
    // Stages above the fifth are derived from it, whatever the file lists for them.
    for (const StageConfig& stage : config.stageConfigs)
        if (stage.id <= 5)
            fuzz::check(config.GetStageConfigById(stage.id).has_value(),
                        "a listed stage not found");
    for (const AvatarConfig& avatar : config.avatarsCfg)
        fuzz::check(config.GetAvatarCfg(avatar.id).has_value(), "a listed avatar not found");
    for (const BallConfig& ball : config.ballsConfig)
        fuzz::check(config.GetBallDataWithId(ball.id).has_value(), "a listed ball not found");

    const auto materials = BallMaterials::build(config.ballsConfig);
    for (const BallConfig& ball : config.ballsConfig) {
        if (ball.id < 1)
            continue;
        fuzz::check(static_cast<std::size_t>(ball.id) <= materials.size() &&
                        materials[static_cast<std::size_t>(ball.id) - 1] != nullptr,
                    "a listed ball without its material");
    }
    return 0;
}
