/*
 * Plays account recovery through the real client classes and a real server process. Both devices
 * live in this one process, so switching devices means tearing down the engine, the stores and the
 * credential and starting again on another directory. The first device earns, uploads and obtains
 * a code; the second logs in as a new player, enters the code and must end with the first one's
 * uid, wallet and profile. At the end the server is stopped, its database is read directly and
 * both logs are searched for secrets.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "StoreFixture.h"
#include "config/ZavGameConfig.h"
#include "data/DataBooking.h"
#include "data/DataDress.h"
#include "data/DataLevelsTry.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/HttpClient.h"
#include "online/BookingController.h"
#include "online/DataSingletons.h"
#include "online/EventController.h"
#include "online/ProfileController.h"
#include "online/SessionCredential.h"

namespace quarzo {
namespace {

// An account recovered on a second device (a second data directory) against the reference
// server: the same uid and wallet there, with no credential or code in either log.
class RecoveryEndToEndTest : public testing_store::StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // The base SetUp has to come first, because it provides the directory in which the server
        // gets its own folder.
        std::filesystem::create_directories(dir / "server");
        server = std::make_unique<e2e::ServerProcess>(QUARZO_SERVER_BIN,
                                                      (dir / "server" / "server.db").string(),
                                                      serverLog(), testing_http::unusedPort());
        ASSERT_TRUE(server->start());
        // The address is static state, so it holds for both devices.
        ZavGameConfig::homeUrl = server->baseUrl();
    }
    void TearDown() override {
        server.reset();
        // The credential is static as well and would otherwise carry over into the next test.
        SessionCredential::clear();
        StoreFixture::TearDown();
    }
    std::string serverLog() const { return (dir / "server" / "server.log").string(); }

    // A device: the game's start-up on its own data directory, as a new process.
    void startDevice(const std::string& name) {
        // The previous device goes first, engine before stores, so that none of its objects
        // outlive the data they belong to.
        engine.reset();
        resetStores();
        SessionCredential::clear();
        const std::filesystem::path data = dir / name;
        std::filesystem::create_directories(data);
        engine = std::make_unique<engine::Engine>();
        // The directory is set before the data singletons are added below, so that they start on
        // this device's files.
        engine::DataDirectory::set(data.string());
        engine::HttpOptions options;
        options.connectTimeoutMs = 2000;
        // The total of 5 seconds is shorter than the 6 that frame() waits, so a stuck request
        // times out by itself before the wait gives up.
        options.totalTimeoutMs = 5000;
        engine::HttpClient::of(*engine).setOptions(options);
        engine::GameObject& holder = engine::GameObject::create("GameManager");
        holder.addComponent<EventController>();
        addDataSingletons(holder);
    }
    void frame() {
        // Game time moves only here, by a sixtieth of a second. The loop below runs further frames
        // without advancing it, so a slow reply costs real time but no game time.
        engine->manualClock()->advance(1.0 / 60.0);
        engine->frame();
        auto& http = engine::HttpClient::of(*engine);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        while (http.inFlight() > 0 && std::chrono::steady_clock::now() < deadline)
            engine->frame();
    }
    template <typename F>
    bool stepUntil(double seconds, F done) {
        // The limit is in game seconds, so 10.0 allows 600 frames. The condition is tested before
        // each frame and once more after the last.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done())
                return true;
            frame();
        }
        return done();
    }
    bool uploaded() {
        // Ledger rows stay in the table and get a server id once confirmed, whereas level tries
        // must be gone altogether.
        return count("t_booking WHERE server_id = 0") == 0 && count("t_level_try") == 0;
    }

    std::unique_ptr<e2e::ServerProcess> server;
};

// Values of the first device are copied into locals as they arise, because starting the second
// device discards the objects that held them.
TEST_F(RecoveryEndToEndTest, SecondDeviceEndsWithTheSameUidAndWallet) {
    // The first device plays, earns, unlocks, and uploads its profile.
    startDevice("device-a");
    ASSERT_TRUE(stepUntil(10.0, [] { return ProfileController::instance->isLoggedIn(); }));
    const std::int64_t uid = DataPlayer::getInstance().Uid();
    ASSERT_GT(uid, 0);
    ASSERT_FALSE(SessionCredential::text().empty());
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(345, BookingEventType::SINGLE_TIME, ""));
    ASSERT_TRUE(DataPlayer::getInstance().AddGem(7, BookingEventType::SHOP_REWARDED_AD, ""));
    DataDress::getInstance().UnlockBall(3);
    DataPlayer::getInstance().setUname("Keeper");
    DataPlayer::getInstance().setAvatar(5);
    // Read after everything earned and before the snapshot, these are the amounts the second
    // device must show.
    const std::int64_t coins = DataPlayer::getInstance().getNumCoin();
    const std::int64_t gems = DataPlayer::getInstance().getNumGem();
    ProfileController::instance->DoSnapshot();
    // Taken right after the start, the number ties the wait below to this snapshot, so the reply
    // to an earlier one does not end it.
    const int serial = ProfileController::instance->snapshotsStarted();
    ASSERT_TRUE(stepUntil(10.0, [serial] {
        const auto& reply = ProfileController::instance->lastSnapshotReply();
        return reply.serial == serial && reply.stored;
    }));
    // The first device is abandoned soon, so its ledger must have reached the server before that.
    ASSERT_TRUE(stepUntil(60.0, [this] { return uploaded(); }));

    // The profile panel asks for the recovery code: shown once.
    ProfileController::instance->startTask(ProfileController::instance->RequestRecoveryCode());
    ASSERT_TRUE(stepUntil(5.0, [] {
        return ProfileController::instance->recoveryStatus() ==
               ProfileController::RecoveryStatus::CodeShown;
    }));
    const std::string code = ProfileController::instance->recoveryCode();
    // The length fits five groups of five characters with four separators: 5 * 5 + 4 = 29.
    ASSERT_EQ(code.size(), 29u);
    const std::string firstCredential = SessionCredential::text();

    // A second device starts as a new player, then enters the code.
    startDevice("device-b");
    ASSERT_TRUE(stepUntil(10.0, [] { return ProfileController::instance->isLoggedIn(); }));
    // The new player must differ in uid and coins beforehand, or the equalities after the recovery
    // would prove nothing.
    EXPECT_NE(DataPlayer::getInstance().Uid(), uid);
    EXPECT_NE(DataPlayer::getInstance().getNumCoin(), coins);
    ProfileController::instance->startTask(ProfileController::instance->Recover(code));
    ASSERT_TRUE(stepUntil(5.0, [] {
        return ProfileController::instance->recoveryStatus() ==
               ProfileController::RecoveryStatus::Recovered;
    }));
    EXPECT_EQ(DataPlayer::getInstance().Uid(), uid);
    EXPECT_EQ(DataPlayer::getInstance().getNumCoin(), coins);
    EXPECT_EQ(DataPlayer::getInstance().getNumGem(), gems);
    EXPECT_EQ(DataPlayer::getInstance().Uname(), "Keeper");
    EXPECT_EQ(DataPlayer::getInstance().Avatar(), 5);
    EXPECT_TRUE(DataDress::getInstance().HasBall(3));
    const std::int64_t deviceB = DataPlayer::getInstance().DeviceId();

    // Its wallet rows reach the server under the recovered uid, proven by the new credential.
    ASSERT_TRUE(stepUntil(60.0, [this] { return uploaded(); }));
    {
        // The recovered coins are booked as a ledger row of the second device, under the old uid
        // but with its own device id.
        SqliteStatement rows = con().prepare(
            "SELECT uid, device, result FROM t_booking WHERE event = 81 AND type = 2");
        ASSERT_TRUE(rows.step()) << "the balance taken over is a ledger row";
        EXPECT_EQ(rows.getInt64(0), uid);
        EXPECT_EQ(rows.getInt64(1), deviceB);
        EXPECT_EQ(rows.getInt64(2), coins);
    }
    const std::string secondCredential = SessionCredential::text();
    // The client goes before the server, and the server's database is opened only after both have
    // ended.
    engine.reset();
    server->stop();

    auto remote = SqliteConnection::open((dir / "server" / "server.db").string());
    EXPECT_EQ(remote->queryInt64("SELECT COUNT(*) FROM bookings WHERE flags <> 0"), 0);
    // Exactly one such row also rules out a duplicate from a repeated upload.
    EXPECT_EQ(remote->queryInt64(
                  "SELECT COUNT(*) FROM bookings WHERE uid = " + std::to_string(uid) +
                  " AND event = 81 AND type = 2 AND device_id = " + std::to_string(deviceB)),
              1);
    EXPECT_EQ(remote->queryInt64("SELECT coin FROM players WHERE uid = " + std::to_string(uid)),
              coins);
    EXPECT_EQ(remote->queryInt64("SELECT COUNT(*) FROM recovery_codes"), 0) << "used up";

    // The server generated its key file, owner-only, and said so; no secret in either log.
    struct stat info {};
    ASSERT_EQ(::stat((dir / "server" / "quarzo-server.keys").c_str(), &info), 0);
    // The mask drops the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::stringstream serverText;
    serverText << std::ifstream(serverLog()).rdbuf();
    EXPECT_NE(serverText.str().find("generated a random session key"), std::string::npos)
        << serverText.str();
    // Joins the first two groups without the separator at index 5, to catch a code logged in bare
    // form.
    const std::string codeGroups = code.substr(0, 5) + code.substr(6, 5);
    for (const std::string& secret : {firstCredential, secondCredential, code, codeGroups}) {
        // An empty string is found in every text, so it would make the searches below meaningless.
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(serverText.str().find(secret), std::string::npos) << serverText.str();
        for (const auto& line : logLines)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // The part after the last dot is searched for on its own, since a line could hold it without
    // the rest of the credential.
    const std::string mac = firstCredential.substr(firstCredential.rfind('.') + 1);
    for (const auto& line : logLines)
        EXPECT_EQ(line.find(mac), std::string::npos) << line;
}

}  // namespace
}  // namespace quarzo
