/*
 * Loads the stage, avatar and ball files and answers lookups in them, next to static accessors for
 * the player's stored switches and chosen ball. Waking the first component fills the lists, builds
 * the ball materials from them and only then publishes the component as the instance, so a failed
 * load leaves no instance behind. The preference accessors touch no member and work without an
 * instance; picking the ball's material joins both sides, the stored id and the loaded table.
 */
#include "config/ZavGameConfig.h"
#include "common/SingleMode.h"

#include "config/BallMaterials.h"
#include "config/ConfigReader.h"
#include "config/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"

namespace quarzo {

namespace {

constexpr const char* kStageFile = "Config/StageData";
constexpr const char* kBallsFile = "Config/BallsData";
constexpr const char* kAvatarsFile = "Config/AvatarsData";

constexpr const char* kMusicKey = "Music";
constexpr const char* kAudioKey = "Audio";
constexpr const char* kBallKey = "Ball_Using";

constexpr int kLastListedStage = 5;
constexpr int kTargetStepPerStage = 50;

// A switch that reads as on (1) on a fresh install and is stored as such the first time.
bool switchOn(const char* key) {
    // Only a missing key is written, so a stored 0 stays off; a stored value other than 1 also
    // reads as off.
    if (!engine::Preferences::hasKey(key))
        engine::Preferences::setInt(key, 1);
    return engine::Preferences::getInt(key, 1) == 1;
}

}  // namespace

ZavGameConfig* ZavGameConfig::instance = nullptr;
std::string ZavGameConfig::homeUrl = GameSettings::kDefaultHomeUrl;

void ZavGameConfig::awake() {
    if (!instance) {
        // A missing or malformed file throws out of here: the component never becomes the
        // instance and the start-up check stops the app with the file's message.
        FirstInit();
        // Needs ballsConfig filled, so it has to follow FirstInit().
        ballMaterials = BallMaterials::Table(ballsConfig);
    } else if (instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
}

void ZavGameConfig::onDestroy() {
    // A duplicate that awake() sent away must not clear the pointer to the live instance when it
    // is destroyed.
    if (instance == this)
        instance = nullptr;
}

std::string ZavGameConfig::singleLevelName(int level) {
    return level == levelCode(SingleMode::TIME) ? "TIME LIMIT" : "ENDLESS";
}

void ZavGameConfig::FirstInit() {
    stageFileData = ConfigReader::loadResource(kStageFile);
    stageConfigs.clear();
    // Parses the text member loaded above, so loading has to come first; ReadBallsConfig() works
    // the same way, while ReadAvatarsConfig() loads its own text.
    ReadStageConfig();
    ReadAvatarsConfig();
    ballFileData = ConfigReader::loadResource(kBallsFile);
    ReadBallsConfig();
}

void ZavGameConfig::ReadStageConfig() {
    stageConfigs.clear();
    stageConfigs = ConfigReader::parseStages(stageFileData, kStageFile);
}

void ZavGameConfig::ReadAvatarsConfig() {
    std::string text = ConfigReader::loadResource(kAvatarsFile);
    avatarsCfg.clear();
    avatarsCfg = ConfigReader::parseAvatars(text, kAvatarsFile);
}

void ZavGameConfig::ReadBallsConfig() {
    ballsConfig.clear();
    ballsConfig = ConfigReader::parseBalls(ballFileData, kBallsFile);
}

std::optional<StageConfig> ZavGameConfig::GetStageConfigById(int id) const {
    if (id > kLastListedStage) {
        // Recurses once at most, because 5 is not above the limit. Stage 7 gets stage 5's target
        // plus 50 * (7 - 5) = 100. An entry listed for a stage above 5 is not consulted, and
        // without stage 5 no higher stage is found.
        std::optional<StageConfig> last = GetStageConfigById(kLastListedStage);
        if (!last)
            return std::nullopt;
        StageConfig derived = *last;
        derived.id = id;
        derived.target = last->target + kTargetStepPerStage * (id - kLastListedStage);
        return derived;
    }
    for (const StageConfig& stage : stageConfigs)
        if (stage.id == id)
            return stage;
    return std::nullopt;
}

std::optional<AvatarConfig> ZavGameConfig::GetAvatarCfg(int id) const {
    for (const AvatarConfig& avatar : avatarsCfg)
        if (avatar.id == id)
            return avatar;
    return std::nullopt;
}

std::optional<BallConfig> ZavGameConfig::GetBallDataWithId(int id) const {
    for (const BallConfig& ball : ballsConfig)
        if (ball.id == id)
            return ball;
    return std::nullopt;
}

bool ZavGameConfig::IsBMGOn() {
    return switchOn(kMusicKey);
}

bool ZavGameConfig::IsAudioOn() {
    return switchOn(kAudioKey);
}

void ZavGameConfig::SaveBMGPrefs(int val) {
    engine::Preferences::setInt(kMusicKey, val);
}

void ZavGameConfig::SaveAudioPrefs(int val) {
    engine::Preferences::setInt(kAudioKey, val);
}

int ZavGameConfig::GetInUsingBall() {
    return engine::Preferences::getInt(kBallKey, 1);
}

void ZavGameConfig::UsingBall(int id) {
    engine::Preferences::setInt(kBallKey, id);
}

std::shared_ptr<engine::Material> ZavGameConfig::GetBallMaterial() const {
    if (ballMaterials.empty())
        return nullptr;
    // Ball ids start at 1 and table positions at 0, so ball 3 is element 2.
    const int index = GetInUsingBall() - 1;
    // A preference file edited by hand must not index past the table: the classic ball then.
    if (index < 0 || index >= static_cast<int>(ballMaterials.size()))
        return ballMaterials.front();
    return ballMaterials[index];
}

}  // namespace quarzo
