#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "config/GameSettings.h"
#include "config/ZavGameConfig.h"
#include "engine/platform/DataDirectory.h"
#include "support/TempDataDir.h"

namespace quarzo {
namespace {

TEST(GameSettings, HomeUrlMustBeHttpsExceptOnLoopback) {
    struct Case {
        const char* url;
        const char* accepted;  // the normalised URL, or null when refused
    } cases[] = {
        {"https://game.example.org/quarzo", "https://game.example.org/quarzo"},
        {"https://game.example.org:8443/quarzo/", "https://game.example.org:8443/quarzo"},
        {"HTTPS://Game.example.org/quarzo", "https://Game.example.org/quarzo"},
        {"http://127.0.0.1:8080/quarzo", "http://127.0.0.1:8080/quarzo"},
        {"http://localhost/quarzo", "http://localhost/quarzo"},
        {"http://[::1]:9000/quarzo", "http://[::1]:9000/quarzo"},
        {"https://[2001:db8::1]/quarzo", "https://[2001:db8::1]/quarzo"},
        {"http://game.example.org/quarzo", nullptr},
        {"http://127.0.0.2/quarzo", nullptr},
        {"http://localhost.example.org/quarzo", nullptr},
        {"http://127.0.0.1@evil.example/quarzo", nullptr},
        {"https://user:secret@game.example.org/quarzo", nullptr},
        {"ftp://game.example.org/quarzo", nullptr},
        {"game.example.org/quarzo", nullptr},
        {"https:///quarzo", nullptr},
        {"https://game.example.org:0/quarzo", nullptr},
        {"https://game.example.org:99999/quarzo", nullptr},
        {"https://game.example.org:/quarzo", nullptr},
        {"https://game.example.org/quarzo?x=1", nullptr},
        {"https://game.example.org/quarzo#top", nullptr},
        {"https://game.example.org/qua rzo", nullptr},
        {"https://[::1/quarzo", nullptr},
    };
    for (const Case& c : cases) {
        std::string why;
        auto url = GameSettings::checkHomeUrl(c.url, &why);
        if (c.accepted) {
            ASSERT_TRUE(url) << c.url << ": " << why;
            EXPECT_EQ(*url, c.accepted);
        } else {
            EXPECT_FALSE(url) << c.url;
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
}

class GameSettingsFile : public ::testing::Test {
  protected:
    ~GameSettingsFile() override { GameSettings::apply({}); }
    std::string file() const { return engine::DataDirectory::file("settings.json"); }
    void write(const std::string& text) { std::ofstream(file()) << text; }
    test::TempDataDir data;
};

TEST_F(GameSettingsFile, AMissingFileIsWrittenWithTheDefaults) {
    ASSERT_TRUE(GameSettings::load("", nullptr));
    EXPECT_EQ(ZavGameConfig::homeUrl, GameSettings::kDefaultHomeUrl);
    std::ifstream in(file());
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str());
    EXPECT_EQ(json["homeUrl"], GameSettings::kDefaultHomeUrl);
    EXPECT_EQ(json["ads"]["simulation"], "sim");
}

TEST_F(GameSettingsFile, TheFileSetsTheServerAndTheAds) {
    write(R"({"homeUrl": "https://play.example.org/quarzo/",
              "ads": {"appId": "app-1", "rewarded": "rw-1", "simulation": "nofill"}})");
    ASSERT_TRUE(GameSettings::load("", nullptr));
    EXPECT_EQ(ZavGameConfig::homeUrl, "https://play.example.org/quarzo");
    EXPECT_EQ(GameSettings::current().adAppId, "app-1");
    EXPECT_EQ(GameSettings::current().adRewarded, "rw-1");
    EXPECT_EQ(GameSettings::current().adBanner, "sim-banner");
    EXPECT_EQ(GameSettings::current().adSimulation, "nofill");
}

TEST_F(GameSettingsFile, TheCommandLineWinsAndARefusedUrlStopsTheLoad) {
    write(R"({"homeUrl": "https://play.example.org/quarzo"})");
    ASSERT_TRUE(GameSettings::load("http://127.0.0.1:4000/quarzo", nullptr));
    EXPECT_EQ(ZavGameConfig::homeUrl, "http://127.0.0.1:4000/quarzo");

    std::string error;
    EXPECT_FALSE(GameSettings::load("http://play.example.org/quarzo", &error));
    EXPECT_NE(error.find("loopback"), std::string::npos);
    EXPECT_EQ(ZavGameConfig::homeUrl, "http://127.0.0.1:4000/quarzo");  // unchanged
}

TEST_F(GameSettingsFile, AnInsecureUrlInTheFileFallsBackToTheDefault) {
    write(R"({"homeUrl": "http://play.example.org/quarzo"})");
    ASSERT_TRUE(GameSettings::load("", nullptr));
    EXPECT_EQ(ZavGameConfig::homeUrl, GameSettings::kDefaultHomeUrl);
}

}  // namespace
}  // namespace quarzo
