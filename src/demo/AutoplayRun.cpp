/*
 * Sets up the director, then drives the engine's frames itself until the director is done, the
 * engine asks to quit, or the time or frame limit is reached. How the loop ended decides the exit
 * code, and the result is printed just for a run that got to its last step.
 */
#include "demo/AutoplayRun.h"

#include <iostream>

#include "demo/AutoplayDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "scenes/PersistentSingletons.h"
#include "scenes/SceneList.h"

namespace quarzo {
namespace {

// A run that has not finished after this much game time gives up (an endless game of a
// strong bot with many revives stays well below).
constexpr double kGameSecondsLimit = 3600;

}  // namespace

int runAutoplay(engine::Engine& engine, const AutoplayOptions& options) {
    const std::uint32_t seed = options.seed;
    // Seeded before the singletons and the director exist, so random draws during their set-up
    // already follow the seed.
    engine::Random::seed(seed);
    ensurePersistentSingletons();
    engine::GameObject& object = engine::GameObject::create("AutoplayDirector");
    auto& director = object.addComponent<AutoplayDirector>();
    director.timeMode = options.timeMode;
    director.revives = options.revives;
    director.doubleReward = options.doubleReward;
    director.waitForUploads = options.waitForUploads;
    director.seed = seed;
    if (!engine.scenes().loadNow(kBootScene))
        return 2;
    const long long frameLimit = options.frameLimit;
    while (!director.done() && !engine.quitRequested() &&
           engine.time().unscaledTime < kGameSecondsLimit &&
           (frameLimit < 0 || engine.time().frameCount < frameLimit))
        engine.frame();
    // Stopping at the frame limit is a wanted end and prints no result. A director that becomes
    // done on that very frame still has its result printed.
    if (frameLimit >= 0 && engine.time().frameCount >= frameLimit && !director.done())
        return 0;
    const AutoplayResult& result = director.result();
    if (!director.done()) {
        engine::logFault("Autoplay stopped after {:.1f} s of game time without a result",
                     engine.time().unscaledTime);
        return 1;
    }
    std::cout << result.toJson() << std::endl;
    engine::logf("Autoplay {} in {} frames ({:.1f} s of game time)", result.toJson(),
                 engine.time().frameCount, engine.time().unscaledTime);
    return result.finished ? 0 : 1;
}

}  // namespace quarzo
