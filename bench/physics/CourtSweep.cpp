// Measures the court's shot windows: the bot throws fixed swipes through the real input path
// and the outcome of each is printed, then the windows are summed up.
//   court_sweep [vertical|sideways|noise]
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "demo/ShotBot.h"
#include "demo/ThrowsRun.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/SceneList.h"
#include "sim/ZavBall.h"

using namespace quarzo;

namespace {

// One finished throw. The swipe is the one the bot reports with the outcome, so the pair belongs
// together even if the bot's setting has changed since.
struct Sample {
    glm::vec2 swipe;
    std::string outcome;
};

// Throws each swipe once, in order, on a fresh court.
std::vector<Sample> throwAll(const std::vector<glm::vec2>& swipes) {
    // Engine, physics, seed and scenes are set up in this order before the court loads, so loading
    // already finds the physics world and the fixed random sequence.
    engine::Engine engine(std::make_unique<engine::VirtualClock>());
    engine::PhysicsWorld::install(engine);
    engine::Random::seed(1);
    quarzo::registerGameScenes();
    engine.scenes().loadNow("court");
    auto& bot = engine::GameObject::create("ShotBot").addComponent<ShotBot>();
    bot.maxThrows = static_cast<int>(swipes.size());
    // Sets the first swipe only; the callback below supplies the others. The list must not be
    // empty.
    bot.fixedSwipe = swipes.front();
    std::vector<Sample> out;
    // Each outcome chooses the next throw: after n results the next swipe is swipes[n], and after
    // the last one the setting is left alone. The callback holds references to locals, so the bot
    // may only run while this function does.
    bot.onOutcome = [&](const ShotBot::Outcome& o) {
        out.push_back({o.swipe, o.outcome});
        if (out.size() < swipes.size())
            bot.fixedSwipe = swipes[out.size()];
    };
    // The limit is game time, 40 s a swipe on average: 111 swipes may take 4440 s. If it is
    // reached first, the result is shorter than the list of swipes.
    while (!bot.done() && engine.time().time < 40.0 * swipes.size())
        engine.frame();
    return out;
}

void printWindows(const std::vector<Sample>& samples, bool vertical) {
    std::string current;
    float from = 0;
    // Goes one step past the end: the empty outcome there differs from the last one and so closes
    // the last range.
    for (size_t i = 0; i <= samples.size(); ++i) {
        const std::string o = i < samples.size() ? samples[i].outcome : "";
        const float v =
            i < samples.size() ? (vertical ? samples[i].swipe.y : samples[i].swipe.x) : 0.0f;
        if (o != current) {
            if (!current.empty())
                fmt::print("  {:>5.2f} .. {:>5.2f}  {}\n", from,
                           vertical ? samples[i - 1].swipe.y : samples[i - 1].swipe.x, current);
            current = o;
            from = v;
        }
    }
}

// The sideways run of the game modes' basket: turning at +-0.8, 0.4 units a second.
struct BasketRun : engine::Component {
    // The direction is remembered rather than worked out from the position, so a basket slightly
    // beyond its turning point keeps moving back instead of turning again.
    bool towardsRight = true;
    void fixedUpdate() override {
        glm::vec3 p = transform().localPosition();
        if (towardsRight && p.x >= 0.8f)
            towardsRight = false;
        else if (!towardsRight && p.x <= -0.8f)
            towardsRight = true;
        // The turn is decided before the move, so the basket can pass 0.8 by up to one step before
        // it comes back.
        p.x += (towardsRight ? 0.4f : -0.4f) * engine().time().fixedDeltaTime;
        transform().setLocalPosition(p);
    }
};

// Throws 400 balls with the given error and prints the shares of each result. Every call builds
// its own engine with the same seeds, so the rows differ by their arguments and not by what ran
// before.
void printNoise(float length, float side, bool moving) {
    engine::Engine engine(std::make_unique<engine::VirtualClock>());
    engine::PhysicsWorld::install(engine);
    engine::Random::seed(7);
    quarzo::registerGameScenes();
    engine.scenes().loadNow("court");
    // The basket is looked up by name, so this has to follow the loading of the court.
    if (moving)
        engine::GameObject::find("basket")->addComponent<BasketRun>();
    auto& bot = engine::GameObject::create("ShotBot").addComponent<ShotBot>();
    bot.setSeed(7);
    bot.maxThrows = 400;
    bot.lengthNoisePx = length;
    bot.sideNoisePx = side;
    int in3 = 0, in2 = 0, fail = 0;
    bot.onOutcome = [&](const ShotBot::Outcome& o) {
        (o.outcome == "in3" ? in3 : o.outcome == "in2" ? in2 : fail)++;
    };
    while (!bot.done() && engine.time().time < 40.0 * 400)
        engine.frame();
    // The shares are of the throws that finished, which can be fewer than 400 at the time limit.
    // Being a double, it also keeps the divisions below from truncating: 90 of 400 gives 22.5 %.
    const double n = in3 + in2 + fail;
    fmt::print(
        "{} hoop, noise {:>3.0f}/{:>2.0f} px: {:.1f} % clean, {:.1f} % rim-in, {:.1f} % miss "
        "({} throws, {:.2f} s of game time each)\n",
        moving ? "moving" : "resting", length, side, 100 * in3 / n, 100 * in2 / n, 100 * fail / n,
        n, engine.time().time / n);
}

// How long a landed ball takes to be back within reach, while the bot keeps throwing (with a
// sloppy player's error, so misses land everywhere).
void printReturns() {
    engine::Engine engine(std::make_unique<engine::VirtualClock>());
    engine::PhysicsWorld::install(engine);
    engine::Random::seed(3);
    quarzo::registerGameScenes();
    engine.scenes().loadNow("court");
    auto& bot = engine::GameObject::create("ShotBot").addComponent<ShotBot>();
    bot.setSeed(3);
    bot.maxThrows = 400;
    bot.lengthNoisePx = 50;
    bot.sideNoisePx = 30;
    // landedAt doubles as the ball's state: -1 is waiting for a throw, 0 is in flight, and a
    // positive value is the game time of the landing.
    struct Track {
        engine::GameObject* ball;
        double landedAt = -1;
        std::string trace;
    };
    std::vector<Track> tracks;
    for (engine::GameObject* b : engine::GameObject::findGameObjectsWithTag("Basketball"))
        tracks.push_back({b});
    std::vector<double> returns;
    int flights = 0;
    // The balls are polled after every frame, so landing and return times are exact to one frame.
    while (!bot.done() && engine.time().time < 40.0 * 400) {
        engine.frame();
        for (Track& t : tracks) {
            auto& zav = *t.ball->getComponent<ZavBall>();
            auto& body = *t.ball->getComponent<engine::Rigidbody>();
            const glm::vec3 p = t.ball->transform().position();
            // A held or flying ball is not measured. Only isShooting starts a flight, so a ball
            // that is merely kinematic stays in the waiting state.
            if (body.isKinematic() || zav.isShooting) {
                if (zav.isShooting && t.landedAt < 0)
                    t.landedAt = 0;  // in flight: wait for the landing
                continue;
            }
            if (t.landedAt == 0) {
                t.landedAt = engine.time().time;  // the first floor contact cleared isShooting
                ++flights;
            }
            // Notes position and speed every 60th frame. The text is printed only for a slow
            // return, to show where the ball spent its time.
            if (t.landedAt > 0 && engine.time().frameCount % 60 == 0)
                t.trace += fmt::format(" ({:.2f},{:.2f},{:.2f} v{:.2f})", p.x, p.y, p.z,
                                       glm::length(body.velocity()));
            // Back within reach means slow, near and low in the same frame; a ball that rushes
            // through the area does not count yet.
            if (t.landedAt > 0 && glm::length(body.velocity()) < 0.3f && p.z < 1.6f && p.y < 2.4f) {
                returns.push_back(engine.time().time - t.landedAt);
                if (returns.back() > 5.0)
                    fmt::print("slow return: {:.2f} s, landed at {:.1f} s:{}\n", returns.back(),
                               t.landedAt, t.trace);
                t.trace.clear();
                // Back to waiting, so one landing gives one return and the next throw is timed
                // afresh.
                t.landedAt = -1;
            }
        }
    }
    // The quantiles below and the maximum, taken from the last element, rely on this order.
    std::sort(returns.begin(), returns.end());
    // Takes an existing value at the rounded-down rank, without interpolating: with 8 returns the
    // median is index 3, from 0.5 * 7 = 3.5.
    auto at = [&](double q) { return returns[static_cast<size_t>(q * (returns.size() - 1))]; };
    fmt::print(
        "{} landings, {} back within reach: median {:.2f} s, 90th percentile {:.2f} s, "
        "max {:.2f} s after landing\n",
        flights, returns.size(), at(0.5), at(0.9), returns.back());
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setStderr(false);
    const std::string mode = argc > 1 ? argv[1] : "vertical";
    if (mode == "vertical") {
        std::vector<glm::vec2> swipes;
        // Counts in whole hundredths so that rounding errors don't add up: 111 swipes from 0.00 to
        // 1.10.
        for (int i = 0; i <= 110; ++i)
            swipes.push_back({0.0f, i * 0.01f});
        auto samples = throwAll(swipes);
        fmt::print("Straight swipes from the centre, d.y:\n");
        printWindows(samples, true);
    } else if (mode == "sideways") {
        const float dy = argc > 2 ? std::stof(argv[2]) : 0.545f;
        std::vector<glm::vec2> swipes;
        // 81 swipes from -0.40 to 0.40, all with the same d.y, so only the sideways part varies.
        for (int i = -40; i <= 40; ++i)
            swipes.push_back({i * 0.01f, dy});
        auto samples = throwAll(swipes);
        fmt::print("Sideways swipes at d.y = {:.3f}, d.x:\n", dy);
        printWindows(samples, false);
    } else if (mode == "noise") {
        // The human-like error of the bot at several sizes (px, length / sideways).
        for (auto [length, side] : {std::pair{25.0f, 15.0f}, {50.0f, 30.0f}, {80.0f, 40.0f}})
            printNoise(length, side, false);
    } else if (mode == "moving") {
        // The same error as the first row of the noise mode, so the moving hoop can be compared
        // with the resting one.
        printNoise(25, 15, true);
    } else if (mode == "returns") {
        printReturns();
    } else {
        fmt::print("usage: court_sweep [vertical|sideways [dy]|noise|moving|returns]\n");
        return 2;
    }
    return 0;
}
