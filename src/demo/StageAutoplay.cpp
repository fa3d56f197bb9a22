/*
 * Runs the engine frame by frame until the stage director is done, the engine wants to quit, or a
 * time or frame limit is hit, then turns the outcome into an exit code. The director does the
 * playing inside engine.frame(); this loop only watches it.
 */
#include "demo/StageAutoplay.h"

#include <iostream>

#include "demo/StageDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "scenes/PersistentSingletons.h"
#include "scenes/SceneList.h"

namespace quarzo {
namespace {

// A run that has not finished after this much game time gives up: ten stages of 30 s with
// their panels and count-downs take about six minutes.
constexpr double kGameSecondsLimit = 3600;

}  // namespace

int runStageAutoplay(engine::Engine& engine, const StageAutoplayOptions& options) {
    // Seeded before the singletons and the boot scene exist, so whatever they draw from this
    // generator already follows the seed.
    engine::Random::seed(options.seed);
    ensurePersistentSingletons();
    auto& director = engine::GameObject::create("StageDirector").addComponent<StageDirector>();
    director.seed = options.seed;
    director.maxStages = options.maxStages;
    if (!engine.scenes().loadNow(kBootScene))
        return 2;
    const long long frameLimit = options.frameLimit;
    while (!director.done() && !engine.quitRequested() &&
           engine.time().unscaledTime < kGameSecondsLimit &&
           (frameLimit < 0 || engine.time().frameCount < frameLimit))
        engine.frame();
    // Stopping at the frame limit counts as success but prints no JSON, since the run has no
    // result yet.
    if (frameLimit >= 0 && engine.time().frameCount >= frameLimit && !director.done())
        return 0;
    const StageAutoplayResult& result = director.result();
    // A director can be done without a finished result, when the stage had none to read; that
    // fails too.
    if (!director.done() || !result.finished) {
        engine::logf("Stage autoplay stopped after {:.1f} s of game time without a result",
                     engine.time().unscaledTime);
        return 1;
    }
    std::cout << result.toJson() << std::endl;
    engine::logf("Stage autoplay {} in {} frames ({:.1f} s of game time)", result.toJson(),
                 engine.time().frameCount, engine.time().unscaledTime);
    return 0;
}

}  // namespace quarzo
