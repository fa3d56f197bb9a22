#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "scenes/SceneList.h"

// The cost of the UI per frame on the gallery scene (every kind of widget, two dialogs, about
// 250 objects): laying out and taking events, and also filling the draw list as a windowed run
// does, and the whole headless frame.

namespace {

struct Gallery {
    Gallery() {
        engine::Resources::setRoot(QUARZO_ASSETS_DIR);
        ui = &engine::ui::install(engine);
        quarzo::registerGameScenes();
        engine.scenes().loadNow("ui-gallery");
        for (int i = 0; i < 60; ++i) {  // past the dialogs' slide-in, glyphs rasterised
            engine.manualClock()->advance(1.0 / 60.0);
            engine.frame();
        }
        ui->buildDrawList();
    }
    engine::Engine engine;
    engine::ui::UISystem* ui = nullptr;
};

void BM_LayoutAndEvents(benchmark::State& state) {
    Gallery g;
    for (auto _ : state) {
        g.ui->refresh();
        g.ui->events().process(g.engine.input());
    }
    state.counters["objects"] = static_cast<double>(g.engine.objectCount());
}
BENCHMARK(BM_LayoutAndEvents)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
    Gallery g;
    size_t vertices = 0;
    for (auto _ : state)
        vertices = g.ui->buildDrawList().vertices().size();
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["commands"] = static_cast<double>(g.ui->drawList().commands().size());
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame(benchmark::State& state) {
    Gallery g;
    for (auto _ : state) {
        g.engine.manualClock()->advance(1.0 / 60.0);
        g.engine.frame();
    }
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
