#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/core/Log.h"
#include "support/TempDataDir.h"

namespace quarzo {
namespace {

namespace fs = std::filesystem;

// The whole start-up of the app, headless, on an assets folder whose ball file is broken.
TEST(Startup, ABrokenConfigurationFileStopsTheAppWithItsMessage) {
    test::TempDataDir data;
    fs::path assets = data.path() / "assets";
    fs::create_directories(assets / "Config");
    std::ofstream(assets / "Config/StageData.json") << R"({"StageData": [[1,20,30,10]]})";
    std::ofstream(assets / "Config/AvatarsData.json") << R"({"AvatarsData": [{"id": 1}]})";
    std::ofstream(assets / "Config/BallsData.json") << R"({"BallsData": [[1, "ball_01", 0],]})";

    std::vector<std::string> lines;
    auto previous =
        engine::Log::setCapture([&](std::string_view line) { lines.emplace_back(line); });
    AppOptions options;
    options.headless = true;
    options.frames = 5;
    options.dataDir = (data.path() / "run").string();
    options.assetsDir = assets.string();
    const int code = runApp(options);
    engine::Log::setCapture(previous);

    EXPECT_EQ(code, 1);
    bool reported = false;
    for (const std::string& line : lines)
        reported |= line.find(
                        "Quarzo cannot start: configuration file \"Config/BallsData\": not "
                        "valid JSON") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST(Startup, AnInsecureServerUrlStopsTheApp) {
    test::TempDataDir data;
    AppOptions options;
    options.headless = true;
    options.frames = 5;
    options.dataDir = data.path().string();
    options.server = "http://play.example.org/quarzo";
    EXPECT_EQ(runApp(options), 1);
}

}  // namespace
}  // namespace quarzo
