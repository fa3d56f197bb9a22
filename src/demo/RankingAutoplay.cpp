/*
 * Runs the engine frame by frame while the director presses its way through the leaderboard, until
 * it finishes or fails, a quit is requested, or the time or frame limit is reached. After each
 * frame the settler gives pending HTTP replies some wall time to arrive. The director is created
 * before the boot scene loads and outlives that load, and its final state decides the exit code.
 */
#include "demo/RankingAutoplay.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "demo/RankingDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "scenes/PersistentSingletons.h"
#include "scenes/SceneList.h"

namespace quarzo {

namespace {

constexpr double kGameSecondsLimit = 60;
// A reply is waited for between frames, in wall time, so game time stands still meanwhile and
// the limit above means the same on a slow machine; these bound that wait.
constexpr auto kSettleEach = std::chrono::seconds(2);
constexpr auto kSettleTotal = std::chrono::seconds(30);

class Settler {
  public:
    explicit Settler(engine::Engine& engine) : http_(engine::HttpClient::of(engine)) {}

    // Polls once even when the total is used up, because the deadline is then the start itself.
    // Fifteen full waits of 2 s spend the 30 s.
    void settle() {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        const auto deadline = start + std::min<clock::duration>(kSettleEach, left_);
        http_.poll();
        while (http_.inFlight() > 0 && clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            http_.poll();
        }
        // Capped at what is left, since the last sleep can overrun the deadline; the budget stops
        // at zero.
        left_ -= std::min<clock::duration>(left_, clock::now() - start);
    }

  private:
    engine::HttpClient& http_;
    std::chrono::steady_clock::duration left_ = kSettleTotal;
};

}  // namespace

int runRankingAutoplay(engine::Engine& engine, const RankingAutoplayOptions& options) {
    ensurePersistentSingletons();
    auto& director = engine::GameObject::create("RankingDirector").addComponent<RankingDirector>();
    if (!engine.scenes().loadNow(kBootScene))
        return 2;
    Settler settler(engine);
    const long long frameLimit = options.frameLimit;
    while (!director.done() && !director.failed() && !engine.quitRequested() &&
           engine.time().unscaledTime < kGameSecondsLimit &&
           (frameLimit < 0 || engine.time().frameCount < frameLimit)) {
        engine.frame();
        settler.settle();
    }
    if (director.failed()) {
        engine::logFault("ranking: {}", director.reason());
        return 1;
    }
    if (!director.done()) {
        // Reaching the frame limit counts as success, but prints no JSON. A failed director was
        // handled above, so it gives 1 even on that last frame.
        if (frameLimit >= 0 && engine.time().frameCount >= frameLimit)
            return 0;
        engine::logFault("ranking: could not finish within {:.0f} s of game time, {}",
                         kGameSecondsLimit, director.reason());
        return 1;
    }
    std::cout << director.toJson() << std::endl;
    engine::logf("Ranking autoplay done in {} frames ({:.1f} s of game time)",
                 engine.time().frameCount, engine.time().unscaledTime);
    return 0;
}

}  // namespace quarzo
