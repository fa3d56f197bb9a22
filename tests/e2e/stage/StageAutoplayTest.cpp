#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedHttpServer.h"

namespace quarzo {
namespace {

namespace fs = std::filesystem;

// The stages as the shipped configuration lists them, and those above its last one derived
// from it: 50 more points each, the same time and pass reward.
struct Stage {
    int target = 0, passReward = 0;
};

Stage stageOf(int id) {
    static const std::map<int, Stage> listed = [] {
        std::ifstream in(std::string(QUARZO_ASSETS_DIR) + "/Config/StageData.json");
        const nlohmann::json data = nlohmann::json::parse(in);
        std::map<int, Stage> stages;
        for (const auto& e : data.at("StageData"))
            stages[e.at(0).get<int>()] = {e.at(1).get<int>(), e.at(3).get<int>()};
        return stages;
    }();
    const int last = listed.rbegin()->first;
    if (id > last)
        return {listed.at(last).target + 50 * (id - last), listed.at(last).passReward};
    return listed.at(id);
}

// One stage's end as the game logs it.
struct StageEnd {
    int stage = 0, score = 0, target = 0, ballIns = 0;
    bool passed() const { return score >= target; }
};

struct StageRun {
    int exitCode = -1;
    std::string line;  // the JSON line on standard output
    nlohmann::json result;
    std::vector<StageEnd> ends;
};

// `quarzo --headless --autoplay stage` on a data directory of its own; the settings point at a
// loopback port nobody serves, so no request leaves the machine.
StageRun playStage(unsigned seed, int maxStages = -1) {
    static int serial = 0;
    const fs::path dir = fs::temp_directory_path() / ("quarzo-stage-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(++serial));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const nlohmann::json settings = {
        {"homeUrl", "http://127.0.0.1:" + std::to_string(testing_http::unusedPort()) + "/quarzo"}};
    std::ofstream(dir / "data" / "settings.json") << settings.dump();
    std::ostringstream command;
    command << QUARZO_GAME_BIN << " --headless --data-dir " << (dir / "data").string()
            << " --autoplay stage --seed " << seed;
    if (maxStages >= 0)
        command << " --max-stages " << maxStages;
    command << " > " << (dir / "out.json").string() << " 2> /dev/null";
    const int status = std::system(command.str().c_str());

    StageRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(dir / "out.json");
    std::getline(out, run.line);
    run.result = nlohmann::json::parse(run.line, nullptr, false);
    const std::regex end(
        R"(StageSession\.TimeOver stage (\d+): score (\d+), target (\d+), ball-ins (\d+))");
    std::ifstream log(dir / "data" / "quarzo.log");
    for (std::string l; std::getline(log, l);) {
        std::smatch m;
        if (std::regex_search(l, m, end))
            run.ends.push_back(
                {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
    }
    fs::remove_all(dir);
    return run;
}

// What every finished run holds to: its figures agree with the stages it played as the game
// logged them and with the stage configuration.
void checkRun(const StageRun& run, int maxStages) {
    ASSERT_EQ(run.exitCode, 0) << run.line;
    ASSERT_TRUE(run.result.is_object()) << run.line;
    for (const char* key : {"mode", "stages_passed", "score", "shots", "revived", "rewards"})
        ASSERT_TRUE(run.result.contains(key)) << key << " in " << run.line;
    EXPECT_EQ(run.result["mode"], "stage");
    const int passed = run.result["stages_passed"];
    const int score = run.result["score"];
    const bool revived = run.result["revived"];
    EXPECT_LE(passed, maxStages) << "the bot stops throwing after its last stage";

    int loggedPasses = 0, misses = 0, rewards = 0;
    // A revived stage ends twice; its ball-ins run on through the revive.
    std::map<int, int> stageBallIns;
    for (const StageEnd& e : run.ends) {
        EXPECT_EQ(e.target, stageOf(e.stage).target) << "stage " << e.stage;
        stageBallIns[e.stage] = e.ballIns;
        if (e.passed()) {
            ++loggedPasses;
            // A stage's reward: the stage's ball-ins up to its end, plus its pass reward.
            rewards += e.ballIns + stageOf(e.stage).passReward;
        } else {
            ++misses;
        }
    }
    EXPECT_EQ(loggedPasses, passed);
    EXPECT_EQ(misses, revived ? 2 : 1) << "one miss ends the run, or two with the revive";
    ASSERT_FALSE(run.ends.empty());
    EXPECT_FALSE(run.ends.back().passed()) << "the run ends at a miss";
    EXPECT_EQ(run.result["rewards"], rewards);
    // Targets are totals of the run: passing a stage means the score reached its target.
    if (passed > 0) {
        EXPECT_GE(score, stageOf(passed).target);
    }
    EXPECT_LT(run.ends.back().score, stageOf(passed + 1).target);
    int ballIns = 0;
    for (const auto& [stage, count] : stageBallIns)
        ballIns += count;
    // Every counted ball-in is worth 2 or 3 and came from a throw.
    EXPECT_GE(score, 2 * ballIns);
    EXPECT_GE(run.result["shots"].get<int>(), ballIns);
}

TEST(StageAutoplayTest, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    const StageRun first = playStage(3);
    checkRun(first, 10);
    EXPECT_EQ(playStage(3).line, first.line);
    const StageRun other = playStage(4);
    checkRun(other, 10);
    EXPECT_NE(other.line, first.line);
    EXPECT_GT(first.result["stages_passed"].get<int>(), 0) << "the bot passes a stage";
}

TEST(StageAutoplayTest, TheBotStopsAfterItsLastStageAndGivesUp) {
    const struct {
        unsigned seed;
        int maxStages;
    } cases[] = {{3, 1}, {5, 1}, {4, 2}};
    for (const auto& c : cases) {
        const StageRun run = playStage(c.seed, c.maxStages);
        SCOPED_TRACE(run.line);
        checkRun(run, c.maxStages);
        EXPECT_EQ(run.result["stages_passed"], c.maxStages);
    }
    const StageRun idle = playStage(3, 0);
    checkRun(idle, 0);
    EXPECT_EQ(idle.line, R"({"mode":"stage","stages_passed":0,"score":0,"shots":0,"revived":false,)"
                         R"("rewards":0})");
}

}  // namespace
}  // namespace quarzo
