#include "demo/ThrowsRun.h"

#include <fmt/format.h>

#include <iostream>
#include <ostream>

#include "demo/ShotBot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace quarzo {

namespace {

// Generous game time per throw before the run gives up (a throw takes about two seconds).
constexpr double kSecondsPerThrowLimit = 30.0;

}  // namespace

ThrowsSummary runThrows(engine::Engine& engine, int count, std::uint32_t seed, std::ostream& out) {
    // The rack's random turns come from the shared generator: seed it too, so a seed replays.
    engine::Random::seed(seed);
    ThrowsSummary summary;
    if (!engine.scenes().loadNow("court"))
        return summary;
    auto& bot = engine::GameObject::create("ShotBot").addComponent<ShotBot>();
    bot.setSeed(seed);
    bot.maxThrows = count;
    bot.onOutcome = [&](const ShotBot::Outcome& o) {
        out << fmt::format("{{\"throw\":{},\"outcome\":\"{}\"}}\n", o.index, o.outcome);
        ++summary.throws;
        (o.outcome == "in3" ? summary.in3 : o.outcome == "in2" ? summary.in2 : summary.fail)++;
    };
    const double start = engine.time().time;
    const double limit = start + kSecondsPerThrowLimit * count;
    while (!bot.done() && engine.time().time < limit && !engine.quitRequested())
        engine.frame();
    summary.gameSeconds = engine.time().time - start;
    out << fmt::format("{{\"throws\":{},\"in3\":{},\"in2\":{},\"fail\":{}}}\n", summary.throws,
                       summary.in3, summary.in2, summary.fail);
    out.flush();
    return summary;
}

}  // namespace quarzo
