/*
 * Follows ProfileController through the exchange at start-up and the work that repeats afterwards,
 * with scripted answers from the server. After the store has opened, a login supplies the player's
 * identity, and then the user query and the snapshot go out in that order. The tests change the
 * answers and check which requests follow, how long a retry waits, what reaches DataPlayer and
 * which login_fail events the in-memory analytics sink records. Wait times are counted from the
 * first frame, since nothing is sent before it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "OnlineFixture.h"
#include "common/PercentEncoding.h"
#include "data/DataBooking.h"
#include "data/DataDress.h"
#include "data/DataPlayer.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/DeviceInfo.h"
#include "online/EventController.h"
#include "online/ProfileController.h"
#include "online/ServerReply.h"
#include "online/ServerUrls.h"

namespace quarzo {
namespace {

using testing_http::Action;
using testing_http::Request;

// A server whose reply per endpoint the test sets.
class ProfileControllerTest : public testing_online::OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        sink = std::make_shared<engine::MemoryAnalyticsSink>();
        engine::AnalyticsSink::install(sink);
        // Replaces the fixture's default answer. login and queryUser are read at each request, so
        // changing a member in the middle of a test changes the next reply.
        server->setScript([this](const Request& r) {
            if (r.path == "/quarzo/login")
                return login;
            if (r.path == "/quarzo/queryuser")
                return queryUser;
            return Action::reply("{}");
        });
    }
    void TearDown() override {
        OnlineFixture::TearDown();
        // A new empty sink takes over, so events raised after this test no longer reach the one it
        // inspected.
        engine::AnalyticsSink::install(std::make_shared<engine::MemoryAnalyticsSink>());
    }
    // The start-up of the boot scene: analytics, database, profile sync.
    void startUp() {
        openEngine();
        holder().addComponent<EventController>();
        holder().addComponent<DBController>();
        profile = &holder().addComponent<ProfileController>();
    }
    // Returns the first parameter of each login_fail event, in the order they were recorded. It
    // names the request that failed, "login" or "queryuser"; the value has to be a string, or
    // std::get throws.
    std::vector<std::string> loginFailTypes() const {
        std::vector<std::string> types;
        for (const auto& e : sink->events)
            if (e.name == "login_fail")
                types.push_back(std::get<std::string>(e.parameters->at(0).second));
        return types;
    }

    Action login = Action::reply(R"({"ret":0,"uid":7,"did":9})");
    Action queryUser = Action::reply(
        R"({"user":{"luckyshot_time":"2024-03-01 08:00:00","luckyshot_fail_days":2}})");
    std::shared_ptr<engine::MemoryAnalyticsSink> sink;
    ProfileController* profile = nullptr;
};

TEST_F(ProfileControllerTest, FirstFrameOpensTheStoreThenLogsInAndSyncs) {
    startUp();
    EXPECT_EQ(requestsTo("/login"), 0) << "nothing before the first frame";
    // One step is enough for the whole exchange: settle keeps running frames while a request is in
    // flight, so the query and the snapshot that follow the login finish in it too.
    step(1.0 / 60.0);
    EXPECT_EQ(count("t_player"), 12);
    EXPECT_EQ(count("t_dress"), 6);
    ASSERT_EQ(requestsTo("/login"), 1);
    const std::string expected =
        "/quarzo/login?uid=0&ver=" + percentEncode(engine::DeviceInfo::appVersion()) +
        "&did=" + engine::DeviceInfo::uniqueIdentifier() +
        "&model=" + percentEncode(engine::DeviceInfo::model()) + "&width=720&height=1280";
    EXPECT_EQ(server->requests()[0].target, expected);
    EXPECT_TRUE(
        logged("ProfileController.Login : " + server->baseUrl() + ServerUrls::forLog(expected)));
    // The device identifier must not appear in a log line, which is why the login URL is expected
    // in its forLog form above.
    for (const auto& line : logLines)
        EXPECT_EQ(line.find(engine::DeviceInfo::uniqueIdentifier()), std::string::npos) << line;
    EXPECT_TRUE(logged("ProfileController.Login Received: {\"ret\":0,\"uid\":7,\"did\":9}"));
    EXPECT_TRUE(profile->isLoggedIn());
    EXPECT_EQ(DataPlayer::getInstance().Uid(), 7);
    EXPECT_EQ(DataPlayer::getInstance().DeviceId(), 9);

    // The user query goes first, then the snapshot.
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].target, "/quarzo/queryuser?uid=7");
    EXPECT_EQ(requests[2].target, "/quarzo/snapshot?uid=7");
    EXPECT_EQ(requests[2].method, "POST");
    const DataPlayer& player = DataPlayer::getInstance();
    EXPECT_EQ(requests[2].body,
              "gem=0&charge_gem=0&coin=100&uname=" + player.Uname() +
                  "&avatar=1&dress=" + percentEncode(DataDress::getInstance().ToJsonStr()));
    EXPECT_TRUE(profile->isUserInited());
    EXPECT_EQ(player.luckyShotTime.format(), "2024-03-01 08:00:00");
    EXPECT_EQ(player.luckyShotFailDays, 2);

    // Reopening makes the uid come from the store and not from memory.
    close();
    open();
    EXPECT_EQ(DataPlayer::getInstance().Uid(), 7) << "the identity is stored";
}

TEST_F(ProfileControllerTest, LedgerRowsWrittenBeforeTheLoginTakeTheIdentity) {
    // The login stays unanswered while the two coin rows are written, so they are stored with uid
    // and device 0. The later login has to fill in 7 and 9 on rows that already exist.
    login = Action::hang();
    startUp();
    step(1.0 / 60.0);
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(30, BookingEventType::SINGLE_TIME, ""));
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(-20, BookingEventType::BALL_UNLOCK, ""));
    EXPECT_EQ(count("t_booking WHERE uid = 0 AND device = 0"), 2);
    login = Action::reply(R"({"ret":0,"uid":7,"did":9})");
    step(3.0);  // the hung login times out after 2 s, the retry follows 10 s later
    step(10.0);
    EXPECT_TRUE(profile->isLoggedIn());
    EXPECT_EQ(count("t_booking WHERE uid = 7 AND device = 9"), 2);
}

TEST_F(ProfileControllerTest, NoNetworkRetriesTheLoginEvery10Seconds) {
    login = Action::close();
    startUp();
    step(35.0);
    EXPECT_EQ(requestsTo("/login"), 4);  // 0, 10, 20, 30 s
    EXPECT_EQ(loggedCount("ProfileController.Login Web Error: "), 4);
    EXPECT_FALSE(profile->isLoggedIn());
    EXPECT_EQ(requestsTo("/queryuser") + requestsTo("/snapshot"), 0);
    // A failed connection is not reported as login_fail; an unusable reply is.
    EXPECT_TRUE(loginFailTypes().empty());
}

TEST_F(ProfileControllerTest, ExplicitRefusalEndsTheLoginForTheRun) {
    // A ret of 1 is a real answer, unlike the unusable replies in the next test. The 200 s go well
    // past both the 10 s and the one-minute retry, so a single request shows that neither took
    // place.
    login = Action::reply(R"({"ret":1})");
    startUp();
    step(200.0);
    EXPECT_EQ(requestsTo("/login"), 1);
    EXPECT_FALSE(profile->isLoggedIn());
    EXPECT_TRUE(loginFailTypes().empty());
    EXPECT_EQ(requestsTo("/queryuser") + requestsTo("/snapshot"), 0);
}

// A reply that is no login at all (a gateway's page) is reported and tried again a minute later.
TEST_F(ProfileControllerTest, UnusableLoginReplyIsRetriedAfterAMinute) {
    for (const char* reply : {"<html><body>502 Bad Gateway</body></html>", "{}", R"({"ret":null})",
                              R"({"ret":false})", R"({"ret":""})", "[0]"}) {
        close();
        login = Action::reply(reply, 502);
        sink->events.clear();
        const int before = requestsTo("/login");
        startUp();
        // One second short of the minute: the first login went out in the first frame, and the
        // retry must not have happened yet.
        step(59.0);
        EXPECT_EQ(requestsTo("/login"), before + 1) << reply;
        EXPECT_EQ(loginFailTypes(), std::vector<std::string>{"login"}) << reply;
        EXPECT_FALSE(profile->isLoggedIn());
        // ret and uid come as strings here and must be read as 0 and 12.
        login = Action::reply(R"({"ret":"0","uid":"12","did":13})");
        step(2.0);
        EXPECT_EQ(requestsTo("/login"), before + 2) << reply;
        EXPECT_TRUE(profile->isLoggedIn()) << reply;
        EXPECT_EQ(DataPlayer::getInstance().Uid(), 12) << reply;
    }
}

TEST_F(ProfileControllerTest, OptionalLoginKeysSetTheSwitchesAndAbsentOnesKeepThem) {
    // The switches accept a number or a string: 1 and "1" turn one on, and so does 2.
    login = Action::reply(
        R"({"ret":0,"uid":7,"did":9,"lver":"1.4.2","fu":1,"showrank":"1","pushls":0,"pushprmd":2})");
    startUp();
    DataPlayer& player = DataPlayer::getInstance();
    // Set before the first frame so that "pushls":0 has something to switch off.
    player.isPushLuckyShot = true;
    step(1.0 / 60.0);
    EXPECT_EQ(player.lastestVersion, "1.4.2");
    EXPECT_TRUE(player.isForceUpdate);
    EXPECT_TRUE(player.isShowRank);
    EXPECT_FALSE(player.isPushLuckyShot);
    EXPECT_TRUE(player.isPushPyramid);

    close();
    login = Action::reply(R"({"ret":0,"uid":7,"did":9})");
    startUp();
    // The second login reply has none of the optional keys, so these values must come through it
    // unchanged.
    DataPlayer::getInstance().lastestVersion = "9.9";
    DataPlayer::getInstance().isShowRank = true;
    step(1.0 / 60.0);
    EXPECT_EQ(DataPlayer::getInstance().lastestVersion, "9.9");
    EXPECT_TRUE(DataPlayer::getInstance().isShowRank);
}

TEST_F(ProfileControllerTest, UserQueryReplies) {
    struct Case {
        const char* reply;
        bool inited;
        const char* luckyShotTime;
        int failDays;
        bool loginFail;
    };
    // A "user" object is enough to count as initialised. A time that is empty, missing or not in
    // two-digit form becomes DateTime::max(), and a missing day count is 0. With no usable "user"
    // the query fails and raises one login_fail event.
    const Case cases[] = {
        {R"({"user":{"luckyshot_time":"","luckyshot_fail_days":3}})", true, "9999-12-31 23:59:59",
         3, false},
        {R"({"user":{}})", true, "9999-12-31 23:59:59", 0, false},
        {R"({"user":{"luckyshot_time":"2024-1-5 8:00:00"}})", true, "9999-12-31 23:59:59", 0,
         false},
        {R"({"user":null})", false, "9999-12-31 23:59:59", 0, true},
        {R"({"error":"no such user"})", false, "9999-12-31 23:59:59", 0, true},
        {"Service Unavailable", false, "9999-12-31 23:59:59", 0, true},
    };
    for (const Case& c : cases) {
        close();
        sink->events.clear();
        logLines.clear();
        queryUser = Action::reply(c.reply);
        startUp();
        step(1.0 / 60.0);
        EXPECT_EQ(profile->isUserInited(), c.inited) << c.reply;
        EXPECT_EQ(DataPlayer::getInstance().luckyShotTime.format(), c.luckyShotTime) << c.reply;
        EXPECT_EQ(DataPlayer::getInstance().luckyShotTime == DateTime::max(),
                  std::string(c.luckyShotTime).rfind("9999", 0) == 0);
        EXPECT_EQ(DataPlayer::getInstance().luckyShotFailDays, c.failDays) << c.reply;
        EXPECT_EQ(loginFailTypes(),
                  c.loginFail ? std::vector<std::string>{"queryuser"} : std::vector<std::string>{})
            << c.reply;
        EXPECT_EQ(logged("ProfileController.QueryUser loginFail"), c.loginFail) << c.reply;
    }
}

TEST_F(ProfileControllerTest, SnapshotOnlyWhenTheLastIsTwelveHoursOld) {
    startUp();
    step(1.0 / 60.0);
    ASSERT_EQ(requestsTo("/snapshot"), 1);
    // 11 h 59 min is 43140 s, one minute under the limit; the 60 s added further down bring it to
    // 43200 s, which is twelve hours. The frame after each jump lets the engine take over the new
    // clock time.
    engine->manualClock()->advance(11 * 3600 + 59 * 60);
    step(1.0 / 60.0);
    profile->DoSnapshotIfNeed();
    settle();
    EXPECT_EQ(requestsTo("/snapshot"), 1);
    engine->manualClock()->advance(60);
    step(1.0 / 60.0);
    profile->DoSnapshotIfNeed();
    settle();
    EXPECT_EQ(requestsTo("/snapshot"), 2);
}

TEST_F(ProfileControllerTest, TheNewestSnapshotReplyIsKeptWithWhetherTheServerStoredIt) {
    startUp();
    step(1.0 / 60.0);  // the login's snapshot, answered "{}": no "ret"
    ASSERT_EQ(profile->snapshotsStarted(), 1);
    EXPECT_EQ(profile->lastSnapshotReply().serial, 1);
    EXPECT_FALSE(profile->lastSnapshotReply().stored);

    // stored needs both a successful HTTP status and a ret of 0: the case with status 500 has ret
    // 0 and still counts as not stored.
    const struct {
        Action reply;
        bool stored;
    } cases[] = {
        {Action::reply(" {\"ret\":0}\n"), true},
        {Action::reply(R"({"ret":404,"error":"unknown uid"})", 404), false},
        {Action::reply(R"({"ret":0})", 500), false},
        {Action::reply(R"({"ret":1})"), false},
    };
    int serial = 1;
    for (const auto& c : cases) {
        // c is captured by reference, so the request has to be settled before the loop moves on.
        server->setScript([&c](const Request&) { return c.reply; });
        profile->DoSnapshot();
        settle();
        ++serial;
        EXPECT_EQ(profile->snapshotsStarted(), serial);
        EXPECT_EQ(profile->lastSnapshotReply().serial, serial);
        EXPECT_EQ(profile->lastSnapshotReply().stored, c.stored) << c.reply.body;
        EXPECT_EQ(profile->lastSnapshotReply().body, ServerReply::trimmed(c.reply.body));
    }
    // No reply at all leaves the last one as it was.
    server->setScript([](const Request&) { return Action::close(); });
    profile->DoSnapshot();
    settle();
    // The started count goes up while the serial stays, which is how a snapshot without a reply
    // can be told from an answered one.
    EXPECT_EQ(profile->snapshotsStarted(), serial + 1);
    EXPECT_EQ(profile->lastSnapshotReply().serial, serial);
}

TEST_F(ProfileControllerTest, SnapshotAndBookingPollRetryAfterTransportFailures) {
    startUp();
    step(1.0 / 60.0);
    // From here on connections are dropped. The login has already made one snapshot, so the counts
    // for /snapshot run one ahead of those for /booking.
    server->setScript([](const Request&) { return Action::close(); });
    profile->DoSnapshot();
    profile->UploadBookingAfter(0);
    step(59.0);
    EXPECT_EQ(requestsTo("/snapshot"), 2);
    EXPECT_EQ(requestsTo("/booking"), 1);
    step(2.0);
    EXPECT_EQ(requestsTo("/snapshot"), 3);
    EXPECT_EQ(requestsTo("/booking"), 2);
    EXPECT_EQ(loggedCount("ProfileController.Snapshot Web Error: "), 2);
    server->setScript([](const Request&) { return Action::reply(" ok \n"); });
    // By now 61 s have passed and the second retry is due at about 120 s; this step ends at 121 s.
    step(60.0);
    EXPECT_TRUE(logged("ProfileController.UploadBooking Received: ok"));
    EXPECT_TRUE(logged("ProfileController.Snapshot Received: ok"));
    step(119.0);
    EXPECT_EQ(requestsTo("/booking"), 3) << "after a reply the poll waits 120 s";
    step(2.0);
    EXPECT_EQ(requestsTo("/booking"), 4);
}

TEST_F(ProfileControllerTest, ClosedDatabaseKeepsTheStoreAndTheLoginShut) {
    std::filesystem::create_directories(dir / "quarzo");  // a directory where the file belongs
    startUp();
    // A full second of frames is ample for a login, which otherwise goes out in the first one.
    step(1.0);
    EXPECT_FALSE(DBController::openError().empty());
    EXPECT_EQ(requestsTo("/login"), 0);
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
}  // namespace quarzo
