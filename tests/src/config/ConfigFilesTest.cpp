#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigError.h"
#include "config/ConfigFixture.h"
#include "config/ConfigReader.h"
#include "engine/core/Log.h"

namespace quarzo {
namespace {

std::string failureOf(void (*parse)(const std::string&), const std::string& text) {
    try {
        parse(text);
    } catch (const ConfigError& e) {
        return e.what();
    }
    return "";
}

void stages(const std::string& t) {
    ConfigReader::parseStages(t, "Config/StageData");
}
void balls(const std::string& t) {
    ConfigReader::parseBalls(t, "Config/BallsData");
}
void avatars(const std::string& t) {
    ConfigReader::parseAvatars(t, "Config/AvatarsData");
}

TEST(ConfigFiles, ElementLayoutsReadByPosition) {
    auto s = ConfigReader::parseStages(R"({"StageData": [[3, 90, 30, 25]]})", "Config/StageData");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].id, 3);
    EXPECT_EQ(s[0].target, 90);
    EXPECT_EQ(s[0].time, 30);
    EXPECT_EQ(s[0].passReward, 25);
    auto b = ConfigReader::parseBalls(R"({"BallsData": [[2, "ball_02", 250], [1, "ball_01", 0]]})",
                                      "Config/BallsData");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].id, 2);  // file order
    EXPECT_EQ(b[0].image, "ball_02");
    EXPECT_EQ(b[0].price, 250);
}

TEST(ConfigFiles, MalformedFilesNameTheFileAndTheFault) {
    struct Case {
        void (*parse)(const std::string&);
        const char* text;
        std::vector<const char*> message;
    } cases[] = {
        {stages, "{\"StageData\": [[1, 20, 30, 10]", {"\"Config/StageData\"", "not valid JSON"}},
        {stages, "[]", {"\"Config/StageData\"", "not a JSON object"}},
        {stages,
         R"({"Stages": []})",
         {"\"Config/StageData\"", "top-level key \"StageData\" is missing"}},
        {stages, R"({"StageData": {}})", {"\"StageData\" is not an array"}},
        {stages, R"({"StageData": [[1,20,30,10],[2,50,30]]})", {"element 1", "four integers"}},
        {stages, R"({"StageData": [[1,"20",30,10]]})", {"element 0", "position 1 (target)"}},
        {stages, R"({"StageData": [[1,20.5,30,10]]})", {"position 1 (target) is not an integer"}},
        {stages, R"({"StageData": [[1,20,30,4294967296]]})", {"position 3 (passReward)"}},
        // Found by fuzzing: the parser's number overflow escaped as another exception.
        {stages, R"({"StageData": [[1,599999999E999,30,10]]})", {"not valid JSON", "overflow"}},
        {avatars, R"({"AvatarsData": [{"id": 1, "price": -1E400}]})", {"not valid JSON"}},
        {balls,
         R"({"BallsData": [[1, 7, 0]]})",
         {"\"Config/BallsData\"", "position 1 (image) is not a string"}},
        {balls, R"({"BallsData": [[1, "ball_01"]]})", {"element 0", "three values"}},
        // A huge id made start-up build that many materials and run out of memory.
        {balls,
         R"({"BallsData": [[1, "ball_01", 0], [100000000, "ball_02", 5]]})",
         {"element 1", "position 0 (id) is not from 1 to 1000"}},
        {balls, R"({"BallsData": [[0, "ball_01", 0]]})", {"element 0", "position 0 (id)"}},
        {avatars,
         R"({"AvatarsData": [{"price": 5}]})",
         {"\"Config/AvatarsData\"", "integer \"id\""}},
        {avatars,
         R"({"AvatarsData": [{"id": 1, "price": "free"}]})",
         {"\"price\" is not an integer"}},
    };
    for (const Case& c : cases) {
        const std::string message = failureOf(c.parse, c.text);
        ASSERT_FALSE(message.empty()) << c.text;
        for (const char* part : c.message)
            EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

class ConfigLoadTest : public test::ConfigFixture {
  protected:
    ConfigLoadTest() {
        previous =
            engine::Log::setCapture([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~ConfigLoadTest() override { engine::Log::setCapture(previous); }
    bool logged(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;
    engine::Log::Capture previous;
};

TEST_F(ConfigLoadTest, AMissingFileLeavesNoConfigAndSaysWhichFile) {
    useAssets({{"Config/StageData.json", R"({"StageData": []})"},
               {"Config/AvatarsData.json", R"({"AvatarsData": []})"}});
    Global::ensure();
    EXPECT_EQ(ZavGameConfig::instance, nullptr);
    EXPECT_NE(ConfigError::lastMessage().find("\"Config/BallsData\": missing"), std::string::npos)
        << ConfigError::lastMessage();
    EXPECT_TRUE(logged("Config/BallsData"));
}

TEST_F(ConfigLoadTest, AMissingTopLevelKeyStopsTheLoad) {
    useAssets({{"Config/StageData.json", R"({"StageData": []})"},
               {"Config/BallsData.json", R"({"BallsData": []})"},
               {"Config/AvatarsData.json", R"({"Avatars": []})"}});
    Global::ensure();
    EXPECT_EQ(ZavGameConfig::instance, nullptr);
    EXPECT_NE(ConfigError::lastMessage().find("\"AvatarsData\" is missing"), std::string::npos);
}

}  // namespace
}  // namespace quarzo
