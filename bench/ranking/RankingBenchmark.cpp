#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "config/ZavGameConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"
#include "online/RankController.h"
#include "ui/RankPanelTemplate.h"
#include "ui/RankPracticePanel.h"

// One headless frame of the leaderboard panel showing 100 rows while the list moves: under a
// finger that drags it up and down, and under the mouse wheel. Reported against the 16.7 ms of
// a 60 Hz frame.

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kRows = 100;

struct Leaderboard {
    Leaderboard() {
        engine::Resources::setRoot(QUARZO_ASSETS_DIR);
        engine.setScreenSize({720, 1280});
        engine::ui::install(engine);
        // No server answers here: the one request of the opening fails at once, then the
        // cache is filled as a reply would fill it.
        quarzo::ZavGameConfig::homeUrl = "http://127.0.0.1:1/quarzo";
        engine::GameObject::create("GameManager").addComponent<quarzo::RankController>();
        engine::GameObject& canvas = engine::ui::createCanvas("Canvas").gameObject();
        root = &engine::instantiate(
            [](engine::GameObject* p) -> engine::GameObject& {
                return quarzo::RankPanelTemplate::build(*p);
            },
            &canvas);
        panel = root->getComponent<quarzo::RankPracticePanel>();
        root->setActive(true);
        for (int i = 0; i < 30; ++i)
            frame();
        auto& rows =
            quarzo::RankController::instance->getRankPractice(panel->level, panel->daysRange);
        rows.clear();
        const auto time = *quarzo::DateTime::parse("2026-01-01 10:00:00");
        for (int i = 0; i < kRows; ++i)
            rows.emplace_back(i + 1, 1000 + i, i % 3 ? "player" + std::to_string(i) : "",
                              1 + i % 16, 5000 - i * 7, time);
        panel->reCreateList();
        for (int i = 0; i < 30; ++i)
            frame();
        engine::ui::UISystem::of(engine).refresh();
        const auto& c = engine::ui::rectOf(panel->scrollView->gameObject()).worldCorners();
        listCentre = (c[0] + c[2]) * 0.5f;
    }
    void frame() {
        engine.manualClock()->advance(kFrame);
        engine.frame();
    }

    engine::Engine engine;
    engine::GameObject* root = nullptr;
    quarzo::RankPracticePanel* panel = nullptr;
    glm::vec2 listCentre{0.0f};
};

void report(benchmark::State& state, Leaderboard& board) {
    state.counters["objects"] = static_cast<double>(board.engine.objectCount());
    state.counters["rows"] = static_cast<double>(board.panel->content->children().size());
    // Seconds per frame as a percentage of the frame budget.
    state.counters["budget_pct"] =
        benchmark::Counter(kBudgetMs * 1e-3 / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// A finger holds the list and moves it up and down over 300 units, 2 s a round.
void BM_LeaderboardFrameDragging(benchmark::State& state) {
    Leaderboard board;
    engine::Input& input = board.engine.input();
    input.pointerDown(board.listCentre);
    board.frame();
    long long n = 0;
    for (auto _ : state) {
        const float y = 150.0f * static_cast<float>(std::sin(++n * kFrame * 3.14159));
        input.pointerMove(board.listCentre + glm::vec2(0, 150.0f + y));
        board.frame();
    }
    input.pointerUp(board.listCentre);
    report(state, board);
}
BENCHMARK(BM_LeaderboardFrameDragging)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A wheel notch every 6 frames, 40 notches down then 40 up: the list is always gliding.
void BM_LeaderboardFrameWheel(benchmark::State& state) {
    Leaderboard board;
    engine::Input& input = board.engine.input();
    input.pointerMove(board.listCentre);
    long long n = 0;
    for (auto _ : state) {
        if (n % 6 == 0)
            input.scroll({0, (n / 240) % 2 == 0 ? -1.0f : 1.0f});
        ++n;
        board.frame();
    }
    report(state, board);
}
BENCHMARK(BM_LeaderboardFrameWheel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
