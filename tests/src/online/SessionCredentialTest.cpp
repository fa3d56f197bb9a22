/*
 * Runs the online components against a scripted local server to see how a login's credential
 * travels with later writes and what happens when the server refuses it. A test sets the refusal
 * fields or replaces the script, starts the components, lets a frame pass for the login, queues
 * database rows and then steps time so that uploads run. Results are read from three places: the
 * requests the server recorded, the rows left in the tables and the client's log. The last two
 * tests need no server and check the masking of replies and URLs for that log.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "OnlineFixture.h"
#include "data/DataBooking.h"
#include "data/DataLevelsTry.h"
#include "data/DataPlayer.h"
#include "online/BookingController.h"
#include "online/EventController.h"
#include "online/ProfileController.h"
#include "online/ServerReply.h"
#include "online/ServerUrls.h"
#include "online/SessionCredential.h"

namespace quarzo {
namespace {

using testing_http::Action;
using testing_http::Request;

DataLevelsTry::Stats stats() {
    return {{"inter_ad", "1"},    {"revive_num", "0"}, {"revive_ad", "0"}, {"revive_gem", "0"},
            {"revive_cant", "0"}, {"shoot", "10"},     {"goal", "4"},      {"remain", "0"}};
}

// The n-th login's credential; its last part stands for the signature.
std::string credentialOf(int login) {
    // Login 1 gives 1.7.9.1900000000.c0ffee1secretsig. The number makes each login's text
    // different, and the fixed words on both sides of it let the log check search for either half.
    return "1.7.9.1900000000.c0ffee" + std::to_string(login) + "secretsig";
}

// A server that gives a new credential at each login and refuses writes that carry one of the
// credentials in `refused` (all of them when `refuseAll`).
class SessionCredentialTest : public testing_online::OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // The lock covers logins, which this script raises and loginCount() reads. The refusal
        // fields are read here as well, so tests set them before startUp() lets any request out.
        server->setScript([this](const Request& r) {
            std::lock_guard<std::mutex> lock(mutex);
            if (r.path == "/quarzo/login") {
                // Counted before the reply is built, so the first login hands out credentialOf(1).
                ++logins;
                return Action::reply(R"({"ret":0,"uid":7,"did":9,"tok":")" + credentialOf(logins) +
                                     "\"}");
            }
            const bool write = r.path == "/quarzo/report_level" ||
                               r.path == "/quarzo/report_booking" || r.path == "/quarzo/snapshot";
            // Other requests get an empty user and skip the credential check below.
            if (!write)
                return Action::reply(R"({"ret":0,"user":{}})");
            // "&tok=" is 5 characters long, hence at + 5. Everything after it is taken as the
            // credential, which works because it is the last parameter.
            const std::size_t at = r.target.find("&tok=");
            const std::string sent = at == std::string::npos ? "" : r.target.substr(at + 5);
            const bool onPath = refusedPath.empty() || refusedPath == r.path;
            // refuseAll wins over everything, path included. refuseMissing catches writes without
            // a credential, on whatever path. The last condition refuses one login's credential,
            // on refusedPath or on all write paths; with refusedLogin at 0 it matches nothing, as
            // logins are counted from 1.
            if (refuseAll || (sent.empty() && refuseMissing) ||
                (onPath && !sent.empty() && sent == credentialOf(refusedLogin)))
                return Action::reply(R"({"ret":403,"error":"credential expired"})", 403);
            if (r.path == "/quarzo/snapshot")
                return Action::reply(R"({"ret":0})");
            // The 55 ends up in the server_id column, which is how tests recognise a booking the
            // server took.
            return Action::reply(R"({"id_in_server":55})");
        });
    }
    // Script changes and refusal fields belong before this call, so that the first login already
    // meets them.
    void startUp() {
        openEngine();
        holder().addComponent<EventController>();
        holder().addComponent<DBController>();
        profile = &holder().addComponent<ProfileController>();
        uploader = &holder().addComponent<BookingController>();
    }
    // Leaves one finished level try and one coin booking waiting, so each upload path has exactly
    // one row to send. A failed ASSERT in here ends only this helper, not the test that called it.
    void queueRows() {
        const std::int64_t id = DataLevelsTry::getInstance().Insert(9902);
        DataLevelsTry::getInstance().UpdateResult(id, 1, 30, 0, 33, stats(), "");
        ASSERT_TRUE(DataPlayer::getInstance().AddCoin(33, BookingEventType::SINGLE_TIME, ""));
    }
    int loginCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return logins;
    }
    // Gives full targets, query included, so that tests can compare parameters and not just count
    // requests.
    std::vector<std::string> targetsTo(const std::string& path) const {
        std::vector<std::string> targets;
        for (const auto& r : server->requestsTo("/quarzo" + path))
            targets.push_back(r.target);
        return targets;
    }

    std::mutex mutex;
    int logins = 0;
    int refusedLogin = 0;  // the credential of this login is refused; 0: none
    bool refuseAll = false;
    bool refuseMissing = false;
    std::string refusedPath;  // empty: every write path
    ProfileController* profile = nullptr;
    BookingController* uploader = nullptr;
};

TEST_F(SessionCredentialTest, WritesCarryTheCredentialLastAndReadsDoNot) {
    startUp();
    // One frame is enough for the login to be answered, which the next line confirms before rows
    // are queued.
    step(1.0 / 60.0);
    ASSERT_TRUE(profile->isLoggedIn());
    queueRows();
    step(2.0);
    const std::string suffix = "&tok=" + credentialOf(1);
    for (const char* write : {"/snapshot", "/report_level", "/report_booking"}) {
        const auto targets = targetsTo(write);
        // Without this an empty list would pass the loop below with nothing compared.
        ASSERT_FALSE(targets.empty()) << write;
        // Comparing the tail fails on a missing credential and also on any parameter placed after
        // it.
        for (const auto& target : targets)
            EXPECT_EQ(target.substr(target.size() - suffix.size()), suffix) << target;
    }
    for (const char* read : {"/login", "/queryuser"})
        for (const auto& target : targetsTo(read))
            EXPECT_EQ(target.find("tok="), std::string::npos) << target;
    // The client's log shows the URLs, never the credential.
    EXPECT_TRUE(loggedCount("ReportLevelIfHave: ") > 0);
    for (const auto& line : logLines) {
        EXPECT_EQ(line.find("c0ffee"), std::string::npos) << line;
        EXPECT_EQ(line.find("secretsig"), std::string::npos) << line;
    }
    EXPECT_TRUE(loggedCount("ReportBookingIfHave: ") > 0);
}

TEST_F(SessionCredentialTest, WithoutACredentialFromTheServerUrlsStayAsBefore) {
    // Replaces the fixture's script with one whose login reply has no tok, so the client has
    // nothing to attach.
    server->setScript([](const Request& r) {
        if (r.path == "/quarzo/login")
            return Action::reply(R"({"ret":0,"uid":7,"did":9})");
        if (r.path == "/quarzo/snapshot")
            return Action::reply(R"({"ret":0})");
        return Action::reply(R"({"id_in_server":55})");
    });
    startUp();
    step(1.0 / 60.0);
    queueRows();
    step(2.0);
    ASSERT_EQ(requestsTo("/report_level"), 1);
    for (const auto& r : server->requests())
        EXPECT_EQ(r.target.find("tok="), std::string::npos) << r.target;
    // The row is gone, so an upload without a credential counts as delivered.
    EXPECT_EQ(count("t_level_try"), 0);
}

// A refused credential on one write path: the client logs in again and sends the same row once
// more; nothing queued is lost.
class RefusedOnOnePath : public SessionCredentialTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedOnOnePath, LogsInAgainAndTheSameWriteGoesAgain) {
    // Only the first login's credential is refused, and only on the path under test. The other two
    // writes go through with it, so a single new login is expected.
    refusedLogin = 1;
    refusedPath = std::string("/quarzo") + GetParam();
    startUp();
    step(1.0 / 60.0);
    ASSERT_TRUE(profile->isLoggedIn());
    queueRows();
    // Long enough for the refused try, the second login and the repeated write.
    step(4.0);
    EXPECT_EQ(loginCount(), 2);
    EXPECT_EQ(SessionCredential::text(), credentialOf(2));
    const auto targets = targetsTo(GetParam());
    // Exactly two: the refused request and its repeat. The indexes below rely on this.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_NE(targets[0].find("&tok=" + credentialOf(1)), std::string::npos);
    EXPECT_NE(targets[1].find("&tok=" + credentialOf(2)), std::string::npos);
    // The same row both times: only the credential differs.
    EXPECT_EQ(targets[0].substr(0, targets[0].find("&tok=")),
              targets[1].substr(0, targets[1].find("&tok=")));
    // Every write reached the server, the refused one included.
    EXPECT_EQ(count("t_level_try"), 0);
    EXPECT_EQ(count("t_booking WHERE server_id = 55"), 1);
    EXPECT_TRUE(profile->lastSnapshotReply().stored);
    EXPECT_EQ(profile->credentialRenewals(), 0) << "an accepted write starts the count afresh";
}

// The function names each case after its path. It drops the leading slash because test names may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(WritePaths, RefusedOnOnePath,
                         ::testing::Values("/report_level", "/report_booking", "/snapshot"),
                         [](const auto& info) { return std::string(info.param).substr(1); });

// A server that refuses every credential costs a few logins, then the writes wait for the
// next run with their rows still queued.
TEST_F(SessionCredentialTest, CredentialRefusedForGoodEndsWithRowsStillQueued) {
    refuseAll = true;
    startUp();
    step(1.0 / 60.0);
    queueRows();
    step(600.0);
    // The first login is not a renewal, hence the 1 added to the limit.
    EXPECT_EQ(loginCount(), 1 + ProfileController::MAX_CREDENTIAL_RENEWALS);
    const int levelTries = requestsTo("/report_level");
    const int bookingTries = requestsTo("/report_booking");
    const int snapshotTries = requestsTo("/snapshot");
    // One try for each credential handed out makes 1 + MAX_CREDENTIAL_RENEWALS; the bound leaves
    // room for one more.
    const int bound = 2 + ProfileController::MAX_CREDENTIAL_RENEWALS;
    EXPECT_LE(levelTries, bound);
    EXPECT_LE(bookingTries, bound);
    EXPECT_LE(snapshotTries, bound);
    // A second long wait with unchanged counts shows that the tries have stopped and not merely
    // slowed down.
    step(600.0);
    EXPECT_EQ(requestsTo("/report_level"), levelTries) << "no retry for ever";
    EXPECT_EQ(requestsTo("/report_booking"), bookingTries);
    EXPECT_EQ(requestsTo("/snapshot"), snapshotTries);
    EXPECT_EQ(loginCount(), 1 + ProfileController::MAX_CREDENTIAL_RENEWALS);
    EXPECT_EQ(count("t_level_try"), 1) << "the game waits for the next run";
    // A server_id of 0 marks a booking that the server has not taken yet.
    EXPECT_EQ(count("t_booking WHERE server_id = 0"), 1);
}

// Before any login gave a uid, a refused snapshot (the panel's, at uid 0) starts no login of its
// own: that one would make a new player.
TEST_F(SessionCredentialTest, RefusalBeforeTheFirstLoginStartsNoOtherLogin) {
    refuseMissing = true;
    // The login reply is readable but carries no uid, so the player stays logged out, and every
    // other request is refused.
    server->setScript([this](const Request& r) {
        std::lock_guard<std::mutex> lock(mutex);
        if (r.path == "/quarzo/login") {
            ++logins;
            return Action::reply(R"({"ret":1})");
        }
        return Action::reply(R"({"ret":403,"error":"credential required"})", 403);
    });
    startUp();
    step(1.0 / 60.0);
    ASSERT_FALSE(profile->isLoggedIn());
    profile->DoSnapshot();
    // Gives a second login or a repeated snapshot time to show up; both counts must stay at one.
    step(5.0);
    EXPECT_EQ(loginCount(), 1);
    EXPECT_EQ(requestsTo("/snapshot"), 1);
    EXPECT_FALSE(profile->lastSnapshotReply().stored);
}

TEST(ServerReplyForLog, HidesCredentialAndRecoveryCode) {
    struct Case {
        std::string body;
        std::string shown;
    };
    // Only string values are masked, so the number 5 stays. An escaped quote doesn't end the
    // value, and an unterminated one is masked to the end of the text. Outer white space is
    // trimmed, but spacing inside is kept.
    const Case cases[] = {
        {R"({"ret":0,"uid":7,"did":9})", R"({"ret":0,"uid":7,"did":9})"},
        {" {\"ret\":0,\"tok\":\"1.7.9.5.abc\",\"uid\":7}\n", R"({"ret":0,"tok":"***","uid":7})"},
        {R"({"code" : "AAAAA-BBBBB", "tok":"x\"y"})", R"({"code" : "***", "tok":"***"})"},
        {R"({"tok":5})", R"({"tok":5})"},
        {R"({"tok":"unterminated)", R"({"tok":"***)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerReply::forLog(c.body), c.shown) << c.body;
}

TEST(ServerUrlsForLog, HidesDeviceCredentialAndRecoveryCode) {
    struct Case {
        std::string url;
        std::string shown;
    };
    // A mask runs to the next & or to the end of the URL. Names must match whole, so tokens=1
    // survives beside tok, and a parameter right after the question mark is masked like the later
    // ones.
    const Case cases[] = {
        {"http://h/quarzo/login?uid=0&ver=1&did=DEV&model=m",
         "http://h/quarzo/login?uid=0&ver=1&did=***&model=m"},
        {"http://h/quarzo/snapshot?uid=7&tok=1.7.9.5.abc",
         "http://h/quarzo/snapshot?uid=7&tok=***"},
        {"http://h/quarzo/report_booking?uid=7&did=9&id=1&tok=1.7.9.5.abc",
         "http://h/quarzo/report_booking?uid=7&did=***&id=1&tok=***"},
        {"http://h/quarzo/recover?uid=0&code=AAAAA-BBBBB&ver=1&did=D",
         "http://h/quarzo/recover?uid=0&code=***&ver=1&did=***"},
        {"http://h/x?tok=abc&tokens=1", "http://h/x?tok=***&tokens=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerUrls::forLog(c.url), c.shown) << c.url;
}

}  // namespace
}  // namespace quarzo
