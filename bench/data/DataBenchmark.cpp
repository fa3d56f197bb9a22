// Costs of the local store and the server clock: a durable wallet change, the upload queue's
// lookup on a large ledger, and one frame of TimeManager.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "ScriptedHttpServer.h"
#include "config/ZavGameConfig.h"
#include "data/DBController.h"
#include "data/DataAchieve.h"
#include "data/DataBooking.h"
#include "data/DataDress.h"
#include "data/DataLevelsTry.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/HttpClient.h"
#include "online/TimeManager.h"

namespace {

using namespace quarzo;

// A fresh store in a temporary directory, opened as at start-up.
struct Store {
    explicit Store(const std::string& name) {
        engine::Log::setStderr(false);
        dir = std::filesystem::temp_directory_path() /
              ("quarzo-bench-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        DataPlayer::destroyInstance();
        DataBooking::destroyInstance();
        DataLevelsTry::destroyInstance();
        DataDress::destroyInstance();
        DataAchieve::destroyInstance();
        engine = std::make_unique<engine::Engine>();
        engine::DataDirectory::set(dir.string());
        engine::GameObject::create("db").addComponent<DBController>();
        DBController::instance->initTables();
        DataPlayer::getInstance().initData();
        DataDress::getInstance().initData();
        DataAchieve::getInstance().initData();
    }
    ~Store() {
        engine.reset();
        std::filesystem::remove_all(dir);
        engine::Log::setStderr(true);
    }
    SqliteConnection& con() { return DBController::connection(); }

    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> engine;
};

// AddCoin: one transaction with the ledger row and the balance. Arg 2 = synchronous FULL (as
// shipped), 1 = NORMAL (survives a killed process, not a power cut), for comparison.
void BM_WalletChange(benchmark::State& state) {
    Store store("wallet");
    store.con().exec(state.range(0) == 2 ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    DataPlayer& player = DataPlayer::getInstance();
    int i = 0;
    for (auto _ : state) {
        const int delta = (++i & 1) ? 7 : -5;
        benchmark::DoNotOptimize(player.AddCoin(delta, BookingEventType::SINGLE_ARCADE, ""));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WalletChange)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

// QueryOneForUpload on a ledger of 100,000 rows of which the last 10 are still queued (the
// worst case: the queued rows come after every confirmed one). Arg 1 keeps the upload index,
// arg 0 drops it.
void BM_QueryOneForUpload(benchmark::State& state) {
    Store store("queue");
    SqliteConnection& con = store.con();
    {
        SqliteTransaction fill(con);
        for (int i = 0; i < 100'000; ++i)
            con.prepare(
                   "INSERT INTO t_booking (server_id, uid, device, event, type, delta, result, "
                   "time, time_local, version, checksum) VALUES (?, 7, 9, 1, 2, 5, 105, "
                   "'2024-03-05 10:20:30', '2024-03-05 10:20:30', '1.0', "
                   "'2BC14A73F24A28BDBCCC172B5DCFDF4D856F0D0F')")
                .bind(1, i < 99'990 ? i + 1 : 0)
                .run();
        fill.commit();
    }
    if (state.range(0) == 0)
        con.exec("DROP INDEX i_booking_upload");
    con.exec("ANALYZE");
    DataBooking& ledger = DataBooking::getInstance();
    for (auto _ : state) {
        auto row = ledger.QueryOneForUpload();
        benchmark::DoNotOptimize(row);
        if (!row || row->id != 99'991)
            state.SkipWithError("wrong row");
    }
}
BENCHMARK(BM_QueryOneForUpload)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One frame tick of TimeManager once the server time is known.
void BM_TimeManagerFrame(benchmark::State& state) {
    engine::Log::setStderr(false);
    testing_http::ScriptedHttpServer server([](const testing_http::Request&) {
        return testing_http::Action::reply(R"({"time":"2024-03-05 10:20:30"})");
    });
    ZavGameConfig::homeUrl = server.baseUrl() + "/quarzo";
    engine::Engine engine;
    TimeManager& clock = engine::GameObject::create("time").addComponent<TimeManager>();
    for (int i = 0; i < 100000 && !clock.isDateTimeInited(); ++i) {
        engine.manualClock()->advance(1.0 / 60.0);
        engine.frame();
    }
    if (!clock.isDateTimeInited()) {
        state.SkipWithError("no server time");
        return;
    }
    engine.manualClock()->advance(1.0 / 60.0);
    engine.frame();  // a frame delta of 1/60 s from here on
    for (auto _ : state) {
        clock.update();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(clock.getDateTime());
    engine::Log::setStderr(true);
}
BENCHMARK(BM_TimeManagerFrame);

}  // namespace

BENCHMARK_MAIN();
