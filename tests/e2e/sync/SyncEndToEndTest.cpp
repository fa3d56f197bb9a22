#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "StoreFixture.h"
#include "config/ZavGameConfig.h"
#include "data/DataBooking.h"
#include "data/DataLevelsTry.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/HttpClient.h"
#include "online/BookingController.h"
#include "online/DataSingletons.h"
#include "online/EventController.h"
#include "online/ProfileController.h"
#include "online/TimeManager.h"

namespace quarzo {
namespace {

// The game's store and sync running headless against the reference server: identity at the
// first login, wallet changes on both sides of it, games, an outage of the server mid-way.
class SyncEndToEndTest : public testing_store::StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        std::filesystem::create_directories(dir);
        server = std::make_unique<e2e::ServerProcess>(
            QUARZO_SERVER_BIN, (dir / "server.db").string(), (dir / "server.log").string(),
            testing_http::unusedPort());
        ZavGameConfig::homeUrl = server->baseUrl();
        engine = std::make_unique<engine::Engine>();
        engine::DataDirectory::set(dir.string());
        engine::HttpOptions options;
        options.connectTimeoutMs = 2000;
        options.totalTimeoutMs = 5000;
        engine::HttpClient::of(*engine).setOptions(options);
        engine::GameObject& holder = engine::GameObject::create("GameManager");
        holder.addComponent<EventController>();
        addDataSingletons(holder);
    }
    void TearDown() override {
        server.reset();
        StoreFixture::TearDown();
    }

    // One frame of 1/60 s, then whatever is in flight is answered at that instant (bounded in
    // wall time), so the run does not depend on the machine's speed.
    void frame() {
        engine->manualClock()->advance(1.0 / 60.0);
        engine->frame();
        auto& http = engine::HttpClient::of(*engine);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        while (http.inFlight() > 0 && std::chrono::steady_clock::now() < deadline)
            engine->frame();
    }
    void step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            frame();
    }
    // Steps until `done` holds or `seconds` of game time have passed; false on the latter.
    template <typename F>
    bool stepUntil(double seconds, F done) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done())
                return true;
            frame();
        }
        return done();
    }

    // A game as the session core plays it: its log row, a minute of play, the result, the poke
    // of the uploader, the coin reward.
    void playGame(int level, int goals) {
        const std::int64_t id = DataLevelsTry::getInstance().Insert(level);
        step(60.0);
        const int score = goals * 2 + goals / 2;
        const DataLevelsTry::Stats stats = {{"inter_ad", "1"},
                                            {"revive_num", "0"},
                                            {"revive_ad", "0"},
                                            {"revive_gem", "0"},
                                            {"revive_cant", "0"},
                                            {"shoot", std::to_string(goals + 4)},
                                            {"goal", std::to_string(goals)},
                                            {"remain", "0"}};
        const int coins = static_cast<int>(score * 1.123);
        DataLevelsTry::getInstance().UpdateResult(id, 1, score, 0, coins, stats, "");
        BookingController::instance->TryReportLevel();
        ASSERT_TRUE(DataPlayer::getInstance().AddCoin(
            coins, level == 9901 ? BookingEventType::SINGLE_ARCADE : BookingEventType::SINGLE_TIME,
            ""));
        ++gamesPlayed;
    }
    bool allUploaded() {
        return count("t_booking WHERE server_id = 0") == 0 && count("t_level_try") == 0;
    }

    std::unique_ptr<e2e::ServerProcess> server;
    int gamesPlayed = 0;
};

TEST_F(SyncEndToEndTest, EveryRowReachesTheServerExactlyOnceAcrossAnOutage) {
    // First start with the server down: the login fails and the player keeps playing.
    step(1.0);
    ASSERT_FALSE(ProfileController::instance->isLoggedIn());
    playGame(9902, 20);
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(-30, BookingEventType::BALL_UNLOCK, ""));
    EXPECT_EQ(count("t_booking WHERE uid = 0"), 2);
    EXPECT_EQ(server->baseUrl().rfind("http://127.0.0.1:", 0), 0u);
    bool firstLoginCarriedUidZero = false;
    for (const auto& line : logLines)
        firstLoginCarriedUidZero |=
            line.rfind("ProfileController.Login : " + server->baseUrl() + "/login?uid=0&", 0) == 0;
    EXPECT_TRUE(firstLoginCarriedUidZero);

    // The server comes up: the next login retry gives the player its ids.
    ASSERT_TRUE(server->start());
    ASSERT_TRUE(stepUntil(15.0, [] { return ProfileController::instance->isLoggedIn(); }));
    const std::int64_t uid = DataPlayer::getInstance().Uid();
    const std::int64_t deviceId = DataPlayer::getInstance().DeviceId();
    EXPECT_GT(uid, 0);
    EXPECT_GT(deviceId, 0);
    EXPECT_EQ(count("t_booking WHERE uid = 0"), 0) << "earlier rows took the identity";
    ASSERT_TRUE(stepUntil(2.0, [] { return ProfileController::instance->isUserInited(); }));

    playGame(9901, 30);
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(-25, BookingEventType::BALL_UNLOCK, ""));
    step(4.0);

    // An outage mid-way, with rows still queued and more written meanwhile.
    server->stop();
    playGame(9902, 12);
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(180, BookingEventType::SHOP_REWARDED_AD, ""));
    playGame(9901, 8);
    EXPECT_GT(count("t_booking WHERE server_id = 0"), 0);
    ASSERT_TRUE(server->start());
    ASSERT_TRUE(stepUntil(300.0, [this] { return allUploaded(); }))
        << count("t_booking WHERE server_id = 0") << " ledger rows and " << count("t_level_try")
        << " session rows left";
    EXPECT_TRUE(TimeManager::instance->isDateTimeInited());

    // Locally: every ledger row has its own server id; session rows are gone once confirmed.
    std::map<std::int64_t, std::int64_t> localServerIds;
    {
        SqliteStatement rows = con().prepare("SELECT id, server_id, uid, device FROM t_booking");
        while (rows.step()) {
            localServerIds[rows.getInt64(0)] = rows.getInt64(1);
            EXPECT_EQ(rows.getInt64(2), uid);
            EXPECT_EQ(rows.getInt64(3), deviceId);
        }
    }
    EXPECT_EQ(localServerIds.size(), 7u);
    const std::int64_t balance = DataPlayer::getInstance().getNumCoin();
    server->stop();

    // On the server: each row exactly once, under the id the game stored.
    auto remote = SqliteConnection::open((dir / "server.db").string());
    EXPECT_EQ(remote->queryInt64("SELECT COUNT(*) FROM games"), gamesPlayed);
    EXPECT_EQ(remote->queryInt64("SELECT COUNT(*) FROM games WHERE uid = " + std::to_string(uid)),
              gamesPlayed);
    EXPECT_EQ(remote->queryInt64("SELECT COUNT(*) FROM games WHERE flags <> 0"), 0);
    EXPECT_EQ(remote->queryInt64("SELECT COUNT(*) FROM bookings"),
              static_cast<std::int64_t>(localServerIds.size()));
    EXPECT_EQ(remote->queryInt64("SELECT COUNT(*) FROM bookings WHERE flags <> 0"), 0)
        << "checksums and identities were accepted";
    SqliteStatement booked =
        remote->prepare("SELECT local_id, id, result FROM bookings ORDER BY local_id");
    std::int64_t lastResult = 0;
    while (booked.step()) {
        EXPECT_EQ(localServerIds[booked.getInt64(0)], booked.getInt64(1)) << booked.getInt64(0);
        lastResult = booked.getInt64(2);
    }
    EXPECT_EQ(lastResult, balance);
}

}  // namespace
}  // namespace quarzo
