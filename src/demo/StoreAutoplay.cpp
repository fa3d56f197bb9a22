/*
 * Sets up the store director, loads the boot scene and steps the engine until the errands end or a
 * limit is reached. The director then supplies the figures, the failure reason and the name of its
 * current step, from which the output and exit code are made.
 */
#include "demo/StoreAutoplay.h"

#include <iostream>

#include "demo/StoreAutoplayDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "scenes/PersistentSingletons.h"
#include "scenes/SceneList.h"

namespace quarzo {

namespace {
// The store's errands take a few seconds of game time; a run still going after this is stuck.
constexpr double kGameSecondsLimit = 60;
}  // namespace

int runStoreAutoplay(engine::Engine& engine, const StoreAutoplayOptions& options) {
    engine::Random::seed(options.seed);
    ensurePersistentSingletons();
    // Created before the boot scene loads; its awake makes it persistent, so it lives through the
    // scene changes.
    auto& director =
        engine::GameObject::create("StoreAutoplayDirector").addComponent<StoreAutoplayDirector>();
    director.waitForUploads = options.waitForUploads;
    if (!engine.scenes().loadNow(kBootScene))
        return 2;
    const long long frameLimit = options.frameLimit;
    while (!director.done() && !engine.quitRequested() &&
           engine.time().unscaledTime < kGameSecondsLimit &&
           (frameLimit < 0 || engine.time().frameCount < frameLimit))
        engine.frame();
    if (frameLimit >= 0 && engine.time().frameCount >= frameLimit && !director.done())
        return 0;
    // Printed before the failure checks, so a run that ends with a reason, such as nothing
    // affordable, can still give its figures and then return 1.
    if (director.hasResult())
        std::cout << director.result().toJson() << std::endl;
    if (!director.done()) {
        std::cerr << "Autoplay store: could not finish within " << kGameSecondsLimit
                  << " s of game time (stuck at the " << director.stepName() << " step)"
                  << std::endl;
        return 1;
    }
    if (!director.failure().empty()) {
        std::cerr << "Autoplay store: " << director.failure() << std::endl;
        return 1;
    }
    engine::logf("Autoplay store {} in {} frames ({:.1f} s of game time)",
                 director.result().toJson(), engine.time().frameCount, engine.time().unscaledTime);
    return 0;
}

}  // namespace quarzo
