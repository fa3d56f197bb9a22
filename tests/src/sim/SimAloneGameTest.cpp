#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "demo/ShotBot.h"
#include "demo/ShotMix.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/PhysicsWorld.h"
#include "sim/CourtColliders.h"
#include "sim/GameSession.h"
#include "sim/TimeLimitRules.h"

namespace quarzo {
namespace {

// What the app does before a time-limit game starts, as far as the game's outcome can see it:
// the virtual clock runs through the boot splash, the menu tap and the loading scene (the game
// scene is built at the end of frame 97), and a new player's generated nickname is the one draw
// of the shared generator before the rack turns its balls.
constexpr int kFramesBeforeTheGame = 97;
// The autoplay's game ends when the bot gives up at the revive offer: the panel settles for
// 0.8 s (48 frames) and the tap lands two frames later; balls in flight still score meanwhile.
constexpr int kFramesFromGameOverToTheEnd = 51;

struct Played {
    int score = 0, shots = 0, goals = 0, clean = 0;
    bool operator==(const Played&) const = default;
};

// Creates the bot once the session exists, as the autoplay does from its own update, and
// takes the finger off the court when play stops.
class BotStarter : public engine::Component {
  public:
    std::uint32_t seed = 1;
    std::string typeName() const override { return "BotStarter"; }
    void update() override {
        GameSession* game = GameSession::instance;
        if (!game)
            return;
        if (!bot_) {
            auto& bot = engine::GameObject::create("ShotBot").addComponent<ShotBot>();
            bot.setSeed(seed);
            mix_ = std::make_unique<ShotMix>(true, seed);
            bot.onOutcome = [this](const ShotBot::Outcome&) {
                if (ShotBot* b = bot_.get())
                    b->target = mix_->next();
            };
            bot_ = &bot;
        }
        if (game->gameStatus == Status_End && bot_->enabled()) {
            bot_->setEnabled(false);
            if (engine().input().pointerHeld())
                engine().input().pointerUp(engine().input().pointerPosition());
        }
    }

  private:
    engine::Weak<ShotBot> bot_;
    std::unique_ptr<ShotMix> mix_;
};

// A session with the game's count-down (0.5 s, "ready" for 0.8 s, "go" for 1 s, then play)
// that ends itself a fixed time after its game over, as a player giving up would.
class HeadlessSession : public GameSession {
  public:
    int framesAfterGameOver = -1;
    std::string typeName() const override { return "HeadlessSession"; }
    void update() override {
        if (gameStatus == Status_End && !hasGameEnded() &&
            ++framesAfterGameOver >= kFramesFromGameOverToTheEnd)
            EndSession();
    }

  protected:
    bool showCountDown() override {
        // The mode asks again on its first frame; one count-down runs.
        if (!countingDown_) {
            countingDown_ = true;
            startTask(countDown());
        }
        return true;
    }

  private:
    engine::Task countDown() {
        co_await engine::waitSeconds(0.5);
        co_await engine::waitSeconds(0.8);
        co_await engine::waitSeconds(1.0);
        StartGame();
    }

    bool countingDown_ = false;
};

// A time-limit game on the simulation alone: the court's colliders, the session and the
// mode's rules, the swipe input and the bot as the finger.
Played playTimeGame(std::uint32_t seed) {
    engine::Engine engine(std::make_unique<engine::VirtualClock>());
    engine::PhysicsWorld::install(engine);
    engine::Random::seed(seed);
    engine::Random::rangeInt(10000, 99999999);  // the generated nickname
    engine::GameObject::create("Autoplay").addComponent<BotStarter>().seed = seed;
    for (int i = 0; i < kFramesBeforeTheGame; ++i)
        engine.frame();

    buildCourtColliders();
    engine::GameObject& holder = engine::GameObject::create("GameController");
    auto& session = holder.addComponent<HeadlessSession>();
    session.ballTemplate = courtBallBody();
    session.basket = engine::GameObject::find("basket");
    session.net = engine::GameObject::find("net")->getComponent<engine::Cloth>();
    addSwipeInput(holder);
    holder.addComponent<TimeLimitRules>();

    // Two minutes of game time is far more than a 60 s game and its end need.
    for (int i = 0; i < 120 * 60 && !session.hasGameEnded(); ++i)
        engine.frame();
    EXPECT_TRUE(session.hasGameEnded());
    const SessionResult r = session.result().value_or(SessionResult{});
    return {r.score, r.shots, r.goals, r.clean};
}

// The same figures as `quarzo --headless --autoplay time --seed S` prints for the seed: the
// whole app with its screens, sound, ads and store plays the same game as the rules alone.
TEST(SimAloneGame, PlaysTheTimeLimitGameOfTheAutoplay) {
    const struct {
        std::uint32_t seed;
        Played expected;
    } cases[] = {
        {3, {47, 24, 17, 13}}, {4, {63, 27, 23, 17}}, {5, {62, 27, 22, 18}}, {9, {54, 25, 20, 14}}};
    for (const auto& c : cases) {
        const Played p = playTimeGame(c.seed);
        EXPECT_EQ(p.score, c.expected.score) << "seed " << c.seed;
        EXPECT_EQ(p.shots, c.expected.shots) << "seed " << c.seed;
        EXPECT_EQ(p.goals, c.expected.goals) << "seed " << c.seed;
        EXPECT_EQ(p.clean, c.expected.clean) << "seed " << c.seed;
    }
}

TEST(SimAloneGame, TheSameSeedPlaysTheSameGameAndTheScoreAddsUp) {
    const Played first = playTimeGame(11);
    EXPECT_EQ(playTimeGame(11), first);
    EXPECT_GT(first.shots, 0);
    EXPECT_EQ(first.score, 3 * first.clean + 2 * (first.goals - first.clean));
    EXPECT_LE(first.goals, first.shots);
}

}  // namespace
}  // namespace quarzo
