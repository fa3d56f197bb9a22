#include <sstream>

#include "demo/ShotBot.h"
#include "demo/ThrowsRun.h"
#include "engine/ui/UISystem.h"
#include "game/CourtFixture.h"
#include "sim/CourtBallKeeper.h"

using namespace quarzo;

namespace {

class ShotBotTest : public CourtFixture {
  public:
    ShotBot& addBot(ShotTarget target, int throws, float lengthNoise = 0, float sideNoise = 0) {
        auto& bot = engine::GameObject::create("ShotBot").addComponent<ShotBot>();
        bot.target = target;
        bot.maxThrows = throws;
        bot.lengthNoisePx = lengthNoise;
        bot.sideNoisePx = sideNoise;
        return bot;
    }
    void runUntilDone(const ShotBot& bot, double limit) {
        const double end = engine.time().time + limit;
        while (!bot.done() && engine.time().time < end)
            frames(1);
        ASSERT_TRUE(bot.done());
    }
    static int count(const ShotBot& bot, const std::string& outcome) {
        int n = 0;
        for (const auto& o : bot.outcomes())
            n += o.outcome == outcome;
        return n;
    }
};

TEST_F(ShotBotTest, PlannedCleanShotsSwishThroughTheRealInput) {
    ShotBot& bot = addBot(ShotTarget::Clean, 6);
    runUntilDone(bot, 60);
    EXPECT_EQ(count(bot, "in3"), 6);
    EXPECT_EQ(game().shootCount, 6);
    for (const auto& o : bot.outcomes()) {
        EXPECT_GT(o.swipe.y, 0.45f);  // inside the clean window measured on this court
        EXPECT_LT(o.swipe.y, 0.63f);
    }
}

TEST_F(ShotBotTest, RingShotsTouchTheRimAndSomeDropInForTwo) {
    ShotBot& bot = addBot(ShotTarget::Ring, 6);
    runUntilDone(bot, 60);
    EXPECT_EQ(count(bot, "in3"), 0);
    EXPECT_GE(count(bot, "in2"), 1);
}

// The basket's sideways run as the game modes drive it: turning at +-0.8, 0.4 units a second.
struct BasketRun : engine::Component {
    float speed = 0.4f;
    bool towardsRight = true;
    void fixedUpdate() override {
        engine::Transform& t = transform();
        glm::vec3 p = t.localPosition();
        if (towardsRight && p.x >= 0.8f)
            towardsRight = false;
        else if (!towardsRight && p.x <= -0.8f)
            towardsRight = true;
        p.x += (towardsRight ? speed : -speed) * engine().time().fixedDeltaTime;
        t.setLocalPosition(p);
    }
};

TEST_F(ShotBotTest, LeadsAMovingHoop) {
    engine::GameObject::find("basket")->addComponent<BasketRun>();
    ShotBot& bot = addBot(ShotTarget::Clean, 8);
    runUntilDone(bot, 80);
    EXPECT_GE(count(bot, "in3"), 6);
    EXPECT_EQ(count(bot, "fail"), 0);
}

TEST_F(ShotBotTest, DeliberateMissesAllFail) {
    ShotBot& bot = addBot(ShotTarget::Miss, 6);
    runUntilDone(bot, 60);
    EXPECT_EQ(count(bot, "fail"), 6);
}

TEST_F(ShotBotTest, EveryLandedBallComesBackAndNoneIsLost) {
    // A sloppy player's misses land all over the court; the rack must refill by itself.
    ShotBot& bot = addBot(ShotTarget::Clean, 40, 80, 40);
    runUntilDone(bot, 40 * 8);
    run(4);
    for (engine::GameObject* b : balls()) {
        const glm::vec3 p = b->transform().position();
        EXPECT_LT(glm::length(body(b).velocity()), 0.3f);
        EXPECT_LT(p.z, 1.6f);
    }
    auto* keeper = engine::GameObject::find("Court")->getComponent<CourtBallKeeper>();
    EXPECT_EQ(keeper->respawned(), 0);
}

TEST(ThrowsRunTest, SameSeedSameLinesAndTheSummaryAddsUp) {
    auto once = [](std::uint32_t seed, ThrowsSummary& summary) {
        engine::Engine engine;
        engine::PhysicsWorld::install(engine);
        registerGameScenes();
        std::ostringstream out;
        // A manual clock that never advances would stall: step it with each frame instead.
        engine.input().setScript(
            [&](engine::Input&, long long) { engine.manualClock()->advance(1.0 / 60); });
        summary = runThrows(engine, 12, seed, out);
        return out.str();
    };
    ThrowsSummary a, b;
    const std::string first = once(4, a);
    EXPECT_EQ(first, once(4, b));
    EXPECT_EQ(a.throws, 12);
    EXPECT_EQ(a.in3 + a.in2 + a.fail, 12);
    EXPECT_GE(a.in3, 6);
    EXPECT_EQ(first.rfind("{\"throw\":1,\"outcome\":\"", 0), 0u);
    const std::string last = first.substr(first.rfind('{'));
    EXPECT_EQ(last, "{\"throws\":12,\"in3\":" + std::to_string(a.in3) + ",\"in2\":" +
                        std::to_string(a.in2) + ",\"fail\":" + std::to_string(a.fail) + "}\n");
}

// A headless run leaves the net's cloth unstepped and draws no UI; a window steps the cloth and
// fills the draw list every frame. The balls must not notice: the same seed gives the same
// throws, line for line, on both paths.
TEST(ThrowsRunTest, TheHeadlessPathThrowsAsTheFullFramePathDoes) {
    auto once = [](std::uint32_t seed, bool fullFrame) {
        engine::Engine engine;
        engine::PhysicsWorld::install(engine).setClothSimulation(fullFrame);
        engine::ui::install(engine).setDrawing(fullFrame);
        registerGameScenes();
        std::ostringstream out;
        engine.input().setScript(
            [&](engine::Input&, long long) { engine.manualClock()->advance(1.0 / 60); });
        runThrows(engine, 25, seed, out);
        return out.str();
    };
    for (std::uint32_t seed : {1u, 2u, 9u}) {
        const std::string full = once(seed, true);
        EXPECT_EQ(full.substr(full.rfind('{')).rfind("{\"throws\":25,", 0), 0u) << seed;
        EXPECT_EQ(once(seed, false), full) << "seed " << seed;
    }
}

}  // namespace
