#include <iostream>

#include "app/AppHooks.h"
#include "demo/AutoplayDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "scenes/PersistentSingletons.h"

// --autoplay time|endless: one whole game through the real screens, played by the bot, then
// one JSON line with its figures on standard output.
namespace quarzo {
namespace {

constexpr std::uint32_t kDefaultSeed = 1;
// A run that has not finished after this much game time gives up (an endless game of a
// strong bot with many revives stays well below).
constexpr double kGameSecondsLimit = 3600;

std::optional<int> runAutoplay(engine::Engine& engine, const AppOptions& options) {
    if (options.autoplay.empty())
        return std::nullopt;
    const std::uint32_t seed = options.seed.value_or(kDefaultSeed);
    engine::Random::seed(seed);
    ensurePersistentSingletons();
    engine::GameObject& object = engine::GameObject::create("AutoplayDirector");
    auto& director = object.addComponent<AutoplayDirector>();
    director.timeMode = options.autoplay == "time";
    director.revives = options.revives;
    director.doubleReward = options.doubleReward;
    director.waitForUploads = !options.server.empty();
    director.seed = seed;
    if (!engine.scenes().loadNow(kBootScene))
        return 2;
    // --frames stops the run early (a screenshot of that frame, a look at the game so far).
    const long long frameLimit = options.frames > 0 ? options.frames : -1;
    while (!director.done() && !engine.quitRequested() &&
           engine.time().unscaledTime < kGameSecondsLimit &&
           (frameLimit < 0 || engine.time().frameCount < frameLimit))
        engine.frame();
    if (frameLimit >= 0 && engine.time().frameCount >= frameLimit && !director.done())
        return 0;
    const AutoplayResult& result = director.result();
    if (!director.done()) {
        engine::logf("Autoplay stopped after {:.1f} s of game time without a result",
                     engine.time().unscaledTime);
        return 1;
    }
    std::cout << result.toJson() << std::endl;
    engine::logf("Autoplay {} in {} frames ({:.1f} s of game time)", result.toJson(),
                 engine.time().frameCount, engine.time().unscaledTime);
    return result.finished ? 0 : 1;
}

const AppRunModeRegistrar autoplayMode("autoplay", runAutoplay);

}  // namespace
}  // namespace quarzo
