#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "audio/ZavBmgController.h"
#include "audio/ZavSoundController.h"
#include "config/ConfigFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace quarzo {
namespace {

using test::ConfigFixture;

class ZavGameConfigTest : public ConfigFixture {};

TEST_F(ZavGameConfigTest, GlobalCarriesItsFourComponentsInOrderAndSurvivesSceneLoads) {
    Global& global = Global::ensure();
    engine::GameObject& object = global.gameObject();
    EXPECT_EQ(object.name(), "Global");
    EXPECT_TRUE(object.survivesSceneLoads());
    // The order of the four among the object's components (the sound controllers add their
    // own audio sources as they wake).
    std::vector<int> order;
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        engine::Component* c = components[i].get();
        if (dynamic_cast<Global*>(c))
            order.push_back(0);
        else if (dynamic_cast<ZavBmgController*>(c))
            order.push_back(1);
        else if (dynamic_cast<ZavSoundController*>(c))
            order.push_back(2);
        else if (dynamic_cast<ZavGameConfig*>(c))
            order.push_back(3);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ZavGameConfig::instance, object.getComponent<ZavGameConfig>());
    EXPECT_EQ(&Global::ensure(), &global);  // created once
}

TEST_F(ZavGameConfigTest, ShippedFilesLoadTheStoreAndTheStages) {
    Global::ensure();
    const ZavGameConfig& config = *ZavGameConfig::instance;
    ASSERT_EQ(config.BallsConfig().size(), 20u);
    for (int id = 1; id <= 20; ++id) {
        auto ball = config.GetBallDataWithId(id);
        ASSERT_TRUE(ball) << id;
        EXPECT_TRUE(engine::Resources::locate("Ball/" + ball->image, {".png"})) << ball->image;
    }
    EXPECT_EQ(config.GetBallDataWithId(1)->price, 0);
    EXPECT_FALSE(config.GetBallDataWithId(21));
    for (int id = 1; id <= 5; ++id)
        EXPECT_TRUE(config.GetStageConfigById(id)) << id;
    EXPECT_GE(config.avatarsCfg.size(), 12u);
    for (const AvatarConfig& avatar : config.avatarsCfg)
        EXPECT_TRUE(
            engine::Resources::locate("Sprites/avatars/" + std::to_string(avatar.id), {".png"}));
    EXPECT_TRUE(config.AchievesConfig().empty());
}

TEST_F(ZavGameConfigTest, StagesAboveFiveFollowStageFive) {
    useAssets(
        {{"Config/StageData.json",
          R"({"StageData": [[1,20,30,10],[2,50,30,20],[3,90,30,30],[4,140,30,40],[5,200,45,70]]})"},
         {"Config/BallsData.json", R"({"BallsData": []})"},
         {"Config/AvatarsData.json", R"({"AvatarsData": []})"}});
    Global::ensure();
    const ZavGameConfig& config = *ZavGameConfig::instance;
    struct Case {
        int id, target;
    } cases[] = {{5, 200}, {6, 250}, {7, 300}, {9, 400}, {105, 5200}};
    for (const Case& c : cases) {
        auto stage = config.GetStageConfigById(c.id);
        ASSERT_TRUE(stage) << c.id;
        EXPECT_EQ(stage->target, c.target) << c.id;
        EXPECT_EQ(stage->time, 45) << c.id;
        EXPECT_EQ(stage->passReward, 70) << c.id;
    }
    EXPECT_FALSE(config.GetStageConfigById(0));
    EXPECT_FALSE(config.GetStageConfigById(-1));
}

TEST_F(ZavGameConfigTest, WithoutStageFiveNoStageAboveItExists) {
    useAssets({{"Config/StageData.json", R"({"StageData": [[1,20,30,10],[2,50,30,20]]})"},
               {"Config/BallsData.json", R"({"BallsData": []})"},
               {"Config/AvatarsData.json", R"({"AvatarsData": []})"}});
    Global::ensure();
    EXPECT_TRUE(ZavGameConfig::instance->GetStageConfigById(2));
    EXPECT_FALSE(ZavGameConfig::instance->GetStageConfigById(3));
    EXPECT_FALSE(ZavGameConfig::instance->GetStageConfigById(6));
}

TEST_F(ZavGameConfigTest, AvatarsWithoutPriceAreFreeAndRepeatsKeepTheirPlace) {
    useAssets(
        {{"Config/StageData.json", R"({"StageData": []})"},
         {"Config/BallsData.json", R"({"BallsData": []})"},
         {"Config/AvatarsData.json",
          R"({"AvatarsData": [{"id": 4}, {"id": 2, "price": 300}, {"id": 4, "price": 50}, {"id": 9}]})"}});
    Global::ensure();
    const ZavGameConfig& config = *ZavGameConfig::instance;
    ASSERT_EQ(config.avatarsCfg.size(), 3u);
    EXPECT_EQ(config.avatarsCfg[0].id, 4);
    EXPECT_EQ(config.avatarsCfg[0].price, 50);
    EXPECT_EQ(config.avatarsCfg[1].id, 2);
    EXPECT_EQ(config.avatarsCfg[2].id, 9);
    EXPECT_EQ(config.GetAvatarCfg(9)->price, 0);
    EXPECT_EQ(config.GetAvatarCfg(2)->price, 300);
    EXPECT_FALSE(config.GetAvatarCfg(5));
}

TEST_F(ZavGameConfigTest, ASecondConfigDestroysItsOwnObjectAndLeavesTheFirst) {
    Global::ensure();
    ZavGameConfig* first = ZavGameConfig::instance;
    const size_t balls = first->ballsConfig.size();
    engine::GameObject& later = engine::GameObject::create("LaterScene");
    later.addComponent<ZavGameConfig>();
    frame();
    EXPECT_EQ(engine::GameObject::find("LaterScene"), nullptr);
    EXPECT_EQ(ZavGameConfig::instance, first);
    EXPECT_EQ(first->ballsConfig.size(), balls);
    EXPECT_NE(engine::GameObject::find("Global"), nullptr);
}

TEST_F(ZavGameConfigTest, FreshInstallSwitchesAreOnAndStored) {
    struct Switch {
        const char* key;
        bool (*isOn)();
        void (*save)(int);
    } switches[] = {{"Music", &ZavGameConfig::IsBMGOn, &ZavGameConfig::SaveBMGPrefs},
                    {"Audio", &ZavGameConfig::IsAudioOn, &ZavGameConfig::SaveAudioPrefs}};
    for (const Switch& s : switches) {
        EXPECT_FALSE(engine::Preferences::hasKey(s.key)) << s.key;
        EXPECT_TRUE(s.isOn()) << s.key;
        EXPECT_EQ(engine::Preferences::getInt(s.key, -1), 1) << s.key;
        s.save(0);
        EXPECT_FALSE(s.isOn()) << s.key;
        s.save(2);  // only 1 means on
        EXPECT_FALSE(s.isOn()) << s.key;
        s.save(1);
        EXPECT_TRUE(s.isOn()) << s.key;
    }
}

TEST_F(ZavGameConfigTest, FreshInstallUsesBallOneWithoutWritingIt) {
    EXPECT_EQ(ZavGameConfig::GetInUsingBall(), 1);
    EXPECT_FALSE(engine::Preferences::hasKey("Ball_Using"));
    ZavGameConfig::UsingBall(7);
    EXPECT_EQ(ZavGameConfig::GetInUsingBall(), 7);
}

TEST_F(ZavGameConfigTest, BallMaterialFollowsTheBallInUse) {
    Global::ensure();
    const ZavGameConfig& config = *ZavGameConfig::instance;
    ASSERT_EQ(config.ballMaterials.size(), 20u);
    for (const auto& material : config.ballMaterials) {
        ASSERT_TRUE(material);
        EXPECT_TRUE(material->texture);
    }
    EXPECT_EQ(config.GetBallMaterial(), config.ballMaterials[0]);
    ZavGameConfig::UsingBall(3);
    EXPECT_EQ(config.GetBallMaterial(), config.ballMaterials[2]);
    EXPECT_EQ(config.GetBallMaterial()->texture->name(), "Ball/Textures/ball_03");
    ZavGameConfig::UsingBall(99);  // a hand-edited preference file
    EXPECT_EQ(config.GetBallMaterial(), config.ballMaterials[0]);
}

// The table makes a material when it is first read, and that material is the one an eager build
// would have made: the same texture, colour and highlights, shared by every later reader.
TEST_F(ZavGameConfigTest, BallMaterialsAreMadeOnFirstUseAsTheEagerBuildMadeThem) {
    Global::ensure();
    const ZavGameConfig& config = *ZavGameConfig::instance;
    const BallMaterials::Table& table = config.ballMaterials;
    EXPECT_EQ(table.madeCount(), 0u) << "start-up makes none";
    const auto eager = BallMaterials::build(config.ballsConfig);
    ASSERT_EQ(table.size(), eager.size());
    for (std::size_t index : {std::size_t{18}, std::size_t{0}, std::size_t{2}, std::size_t{19}}) {
        const auto& made = table[index];
        ASSERT_TRUE(made) << index;
        const engine::Material& want = *eager[index];
        EXPECT_EQ(made->name, want.name) << index;
        ASSERT_TRUE(made->texture && want.texture) << index;
        EXPECT_EQ(made->texture->name(), want.texture->name()) << index;
        EXPECT_EQ(made->texture->width(), want.texture->width()) << index;
        EXPECT_EQ(made->color, want.color) << index;
        EXPECT_EQ(made->specular, want.specular) << index;
        EXPECT_EQ(made->shininess, want.shininess) << index;
        EXPECT_EQ(made->metallic, want.metallic) << index;
        EXPECT_EQ(table[index], made) << index << ": made once";
    }
    EXPECT_EQ(table.madeCount(), 4u);
    ZavGameConfig::UsingBall(6);
    EXPECT_EQ(config.GetBallMaterial(), table[5]);
    EXPECT_EQ(table.madeCount(), 5u);
    EXPECT_THROW(table[table.size()], std::out_of_range);
}

TEST(ZavGameConfigNames, SingleLevelName) {
    EXPECT_EQ(ZavGameConfig::singleLevelName(9902), "TIME LIMIT");
    for (int level : {9901, 9903, 0, -1})
        EXPECT_EQ(ZavGameConfig::singleLevelName(level), "ENDLESS") << level;
}

}  // namespace
}  // namespace quarzo
