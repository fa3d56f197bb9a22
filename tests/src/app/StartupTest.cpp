/*
 * Tests the app's start-up in two ways. Two tests run the whole app headless in a temporary folder
 * and expect exit code 1 for settings or files it must not start with. The other two look at the
 * step list: the real one must name known needs and put them first, and the runner must enforce
 * that order itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/Startup.h"
#include "engine/core/Engine.h"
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
    // The comma before the closing bracket makes this invalid JSON. The other two files parse, so
    // the message must name this one.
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
    // Put back before the checks, because the capture refers to the local `lines` and must not
    // outlive it.
    engine::Log::setCapture(previous);

    EXPECT_EQ(code, 1);
    bool reported = false;
    for (const std::string& line : lines)
        reported |= line.find(
                        "Quarzo cannot start: configuration file \"Config/BallsData\": not "
                        "valid JSON") != std::string::npos;
    EXPECT_TRUE(reported);
}

// Every step's needs are set up before it runs, and every need names a step of the list.
TEST(Startup, EachStepComesAfterWhatItNeeds) {
    const std::vector<StartupStep>& steps = startupSteps();
    ASSERT_FALSE(steps.empty());
    // Names of the steps already passed, in list order. A need must be found here, and the step's
    // own name must not be.
    std::vector<std::string> before;
    for (const StartupStep& step : steps) {
        for (const std::string& need : step.needs) {
            bool known = false;
            for (const StartupStep& other : steps)
                known |= other.name == need;
            EXPECT_TRUE(known) << step.name << " needs an unknown step " << need;
            EXPECT_NE(std::find(before.begin(), before.end(), need), before.end())
                << step.name << " runs before " << need;
        }
        EXPECT_EQ(std::find(before.begin(), before.end(), step.name), before.end())
            << step.name << " twice";
        before.push_back(step.name);
    }
}

// The runner holds to the same rule: a step listed before its need does not run.
TEST(Startup, TheRunnerRefusesAStepBeforeItsNeeds) {
    std::vector<std::string> ran;
    auto record = [&ran](std::string name) {
        // `name` is captured by value because the returned function runs after `record` has
        // returned, while `ran` belongs to the test and can be shared by reference.
        return [&ran, name](engine::Engine&, const AppOptions&) { ran.push_back(name); };
    };
    // "resources" needs nothing and runs. "ui" needs "window", which comes later, so the runner
    // throws before calling it and never reaches "window".
    const std::vector<StartupStep> misordered{
        {"resources", {}, record("resources")},
        {"ui", {"window"}, record("ui")},
        {"window", {}, record("window")},
    };
    engine::Engine engine;
    EXPECT_THROW(runStartup(misordered, engine, AppOptions{}), std::logic_error);
    EXPECT_EQ(ran, std::vector<std::string>{"resources"});
}

// The refusal comes back as an exit code and not as an exception, as with the broken configuration
// file.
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
