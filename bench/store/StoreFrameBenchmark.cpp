#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/Startup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "scenes/PersistentSingletons.h"
#include "support/HeadlessApp.h"

// One whole headless frame of the ball store, with everything a real run has: the app's
// start-up steps, the persistent singletons, the 20 cells on their four pages, the turning
// preview ball, the page marks and the coin counter, the UI laid out and its events delivered
// every frame. At rest, while a finger drags the pages, and with the UI draw list filled as a
// windowed run does. Reported against the 16.7 ms of a 60 Hz frame.

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

struct StoreOpen : quarzo::bench::HeadlessApp {
    explicit StoreOpen(bool drawUi) : HeadlessApp("store", "BallScene", drawUi) {
        run(3.0);  // built, glided to its first page, ads loaded
    }
    // The centre of the pages, in window pixels.
    glm::vec2 pagesCentre() {
        engine::GameObject* pages = engine::GameObject::find("StorePages");
        const auto& c = engine::ui::rectOf(*pages).worldCorners();
        return (c[0] + c[2]) * 0.5f;
    }
};

void report(benchmark::State& state, StoreOpen& store) {
    state.counters["objects"] = static_cast<double>(store.engine->objectCount());
    // Seconds per frame as a percentage of the frame budget.
    state.counters["budget_pct"] =
        benchmark::Counter(kBudgetMs * 1e-3 / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_StoreFrame(benchmark::State& state) {
    StoreOpen store(false);
    for (auto _ : state)
        store.frame();
    report(state, store);
}
BENCHMARK(BM_StoreFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A finger held on the pages, sweeping them half a page to and fro: the drag moves the content
// every frame, so every cell is laid out again.
void BM_StoreFrameWhileDragging(benchmark::State& state) {
    StoreOpen store(false);
    const glm::vec2 centre = store.pagesCentre();
    engine::Input& input = store.engine->input();
    input.pointerMove(centre);
    input.pointerDown(centre);
    long long n = 0;
    for (auto _ : state) {
        const float sweep = 180.0f * std::sin(static_cast<float>(++n) * 0.1f);
        input.pointerMove(centre + glm::vec2(sweep, 0.0f));
        store.frame();
    }
    input.pointerUp(centre);
    report(state, store);
}
BENCHMARK(BM_StoreFrameWhileDragging)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_StoreFrameWithUIDrawList(benchmark::State& state) {
    StoreOpen store(true);
    for (auto _ : state)
        store.frame();
    report(state, store);
}
BENCHMARK(BM_StoreFrameWithUIDrawList)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
