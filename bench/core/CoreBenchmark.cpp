/*
 * Times one engine frame and one notification, each with its objects set up before the timed loop
 * so that setup stays out of the result. Items per second count loop rounds: an item is one whole
 * frame or one Notify, not one object or one observer.
 */
#include <benchmark/benchmark.h>

#include "common/NotificationCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

struct Ticker : engine::Component {
    int ticks = 0;
    void update() override { ++ticks; }
    void fixedUpdate() override { ++ticks; }
};

// One frame of 1/60 s with 100 objects of one component each: the engine's own overhead.
void BM_EmptyFrame100Objects(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 100; ++i)
        engine::GameObject::create("o").addComponent<Ticker>();
    for (auto _ : state) {
        // The clock is moved by hand, so a frame covers 1/60 s however long the round really
        // takes.
        engine.manualClock()->advance(1.0 / 60.0);
        engine.frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyFrame100Objects);

struct Observer {
    int calls = 0;
    void On(quarzo::GenericDictionary*) { ++calls; }
};

// Notify with 10 observers registered under the name.
void BM_NotifyTenObservers(benchmark::State& state) {
    auto& center = quarzo::NotificationCenter::getInstance();
    // Sized once and never grown: the delegates keep the addresses of these elements.
    std::vector<Observer> observers(10);
    for (auto& o : observers)
        center.Register("bench_event", quarzo::DelegateNoti(&o, &Observer::On));
    for (auto _ : state)
        center.Notify("bench_event");
    // The center is a shared instance that outlives this function, so the local observers must
    // leave it before they are destroyed.
    for (auto& o : observers)
        center.UnRegister("bench_event", quarzo::DelegateNoti(&o, &Observer::On));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NotifyTenObservers);

}  // namespace

BENCHMARK_MAIN();
