/*
 * Runs RankController against a scripted HTTP server and checks what each reply does to the cached
 * list of one level and period. A test first calls start or startReplying, which sets the script
 * and builds the engine, the database and the controller. It then requests a pair and steps the
 * engine so the reply can arrive. The outcome is read from three places: the list, the notices
 * recorded by RankNotices and the captured log lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "common/GenericDictionary.h"
#include "common/NotificationCenter.h"
#include "data/DataPlayer.h"
#include "engine/platform/DeviceInfo.h"
#include "online/RankController.h"

namespace quarzo {
namespace {

using testing_http::Action;
using testing_http::Request;

// Every "rank_receive" and failure notice, in the order they came.
struct RankNotices {
    struct Notice {
        std::string name;
        int level;
        int days;
    };
    std::vector<Notice> seen;

    RankNotices() {
        NotificationCenter::getInstance().Register(NotificationCenter::RANK_RECEIVE,
                                                   DelegateNoti(this, &RankNotices::received));
        NotificationCenter::getInstance().Register(RankController::RANK_FAIL,
                                                   DelegateNoti(this, &RankNotices::failed));
    }
    // Each delegate is built again from the same object and method as in the constructor, so that
    // it names the same registration. Without this, a later notice could reach a destroyed
    // recorder.
    ~RankNotices() {
        NotificationCenter::getInstance().UnRegister(NotificationCenter::RANK_RECEIVE,
                                                     DelegateNoti(this, &RankNotices::received));
        NotificationCenter::getInstance().UnRegister(RankController::RANK_FAIL,
                                                     DelegateNoti(this, &RankNotices::failed));
    }
    void received(GenericDictionary* p) { add("receive", p); }
    void failed(GenericDictionary* p) { add("fail", p); }
    // Both kinds of notice are read alike, so each must bring a non-null dictionary with "level"
    // and "days" as ints.
    void add(const char* name, GenericDictionary* p) {
        seen.push_back({name, p->GetValue<int>("level"), p->GetValue<int>("days")});
    }
};

class RankControllerTest : public testing_online::OnlineFixture {
  protected:
    // Each request is answered by `reply(query)`.
    void start(std::function<Action(const std::string& query)> reply) {
        // The script keeps its own copy of reply, but whatever reply captured by reference must
        // live as long as requests can come in. It receives only the text after the question mark,
        // so "/quarzo/queryrank?l=9902&day=30" becomes "l=9902&day=30", and a target without a
        // query gives an empty string.
        server->setScript([reply](const Request& r) {
            const std::size_t q = r.target.find('?');
            return reply(q == std::string::npos ? "" : r.target.substr(q + 1));
        });
        openEngine();
        // The database component comes first because the next line goes through its static
        // instance. The tables are then set up before the player data and the controller.
        holder().addComponent<DBController>();
        DBController::instance->initTables();
        DataPlayer::getInstance().initData();
        ranks = &holder().addComponent<RankController>();
        // Taken last, so newRequests leaves out everything sent before this point, including
        // requests from earlier rounds of a test that calls start repeatedly.
        requestsBefore = requestsTo("/queryrank");
    }
    void startReplying(std::string body, int status = 200) {
        start([body, status](const std::string&) { return Action::reply(body, status); });
    }

    int newRequests() const { return requestsTo("/queryrank") - requestsBefore; }

    RankController* ranks = nullptr;
    int requestsBefore = 0;
    // Lives for the whole test, across repeated calls of start, so the looping tests clear its
    // list at the top of each round.
    RankNotices notices;
};

// The extra text is pasted in as raw JSON and must bring its own leading comma. Nothing is
// escaped, so time must not contain quotes.
std::string row(int uid, int score, const std::string& time, const std::string& extra = "") {
    return "{\"uid\":" + std::to_string(uid) + ",\"score\":" + std::to_string(score) +
           ",\"time\":\"" + time + "\"" + extra + "}";
}

TEST_F(RankControllerTest, AReplyFillsThePairsListInPlaceAndSaysWhichPairItWas) {
    // The blanks and the newline around the body are there for the trimmed-log check below. The
    // third row has its numbers in quotes and no name or avatar.
    startReplying("  {\"ranks\":[" +
                  row(7, 90, "2026-01-01 10:00:00", ",\"uname\":\"ann\",\"avatar\":5") + "," +
                  row(8, 80, "2026-01-02 11:30:00", ",\"avatar\":0") + "," +
                  "{\"uid\":\"9\",\"score\":\"70\",\"time\":\"2025-12-31 23:59:59\"}" + "]}\n");
    DataPlayer::getInstance().setUid(4242);
    // Held by reference across the request: if the controller swapped in a new list instead of
    // refilling this one, the size check after the reply would not hold.
    std::vector<RankDataPracticeItem>& list = ranks->getRankPractice(9902, 30);
    EXPECT_TRUE(list.empty()) << "a pair's list is empty before any reply";
    ranks->RequestForLevel(9902, 30);
    step(0.1);

    ASSERT_EQ(list.size(), 3u) << "the list taken before the reply sees the rows";
    const struct {
        int rank;
        std::int64_t uid;
        const char* uname;
        int avatar;
        int score;
        const char* time;
    } expected[] = {{1, 7, "ann", 5, 90, "2026-01-01 10:00:00"},
                    {2, 8, "", 1, 80, "2026-01-02 11:30:00"},
                    {3, 9, "", 1, 70, "2025-12-31 23:59:59"}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].rank, expected[i].rank);
        EXPECT_EQ(list[i].uid, expected[i].uid);
        EXPECT_EQ(list[i].uname, expected[i].uname);
        EXPECT_EQ(list[i].avatarId, expected[i].avatar);
        EXPECT_EQ(list[i].score, expected[i].score);
        EXPECT_EQ(list[i].time.format(), expected[i].time);
    }
    ASSERT_EQ(notices.seen.size(), 1u);
    EXPECT_EQ(notices.seen[0].name, "receive");
    EXPECT_EQ(notices.seen[0].level, 9902);
    EXPECT_EQ(notices.seen[0].days, 30);

    ASSERT_EQ(requestsTo("/queryrank"), 1);
    EXPECT_EQ(
        server->requests()[0].target,
        "/quarzo/queryrank?uid=4242&ver=" + engine::DeviceInfo::appVersion() + "&l=9902&day=30");
    EXPECT_TRUE(logged("RankController._RequestForLevel 9902"));
    EXPECT_EQ(loggedCount("RankController._RequestForLevel Received: {\"ranks\":[{"), 1)
        << "the reply is logged trimmed";
    EXPECT_TRUE(ranks->getRankPractice(9902, 7).empty()) << "other periods are untouched";
}

TEST_F(RankControllerTest, BadElementsAreSkippedAndLoggedWhileTheRestArrives) {
    startReplying("{\"ranks\":[" + row(1, 50, "2026-01-01 10:00:00") + "," +
                  "{\"uid\":2,\"score\":40}," +                    // no time
                  row(3, 30, "01/02/2026 10:00") + "," +           // another format
                  "{\"uid\":4,\"score\":20,\"time\":null}," +      // null
                  "{\"uid\":5,\"score\":15,\"time\":20260101}," +  // a number
                  "17," +                                          // not an object
                  row(6, 10, "2026-02-30 10:00:00") + "," +        // no such day
                  row(7, 5, "2026-01-01 10:00:00", ",\"avatar\":-3") + "]}");
    ranks->RequestForLevel(9901, 7);
    step(0.1);
    const auto& list = ranks->getRankPractice(9901, 7);
    // Of the eight elements, places 2 to 7 are dropped, which leaves two rows and gives the six
    // error lines counted below.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].uid, 1);
    EXPECT_EQ(list[0].rank, 1);
    EXPECT_EQ(list[1].uid, 7);
    EXPECT_EQ(list[1].rank, 8) << "a row keeps its place in the server's list";
    // The negative avatar falls back to 1 and does not cost the row its place.
    EXPECT_EQ(list[1].avatarId, 1);
    EXPECT_EQ(loggedCount("RankController._RequestForLevel Error: rank "), 6);
    EXPECT_TRUE(
        logged("RankController._RequestForLevel Error: rank 3 skipped, bad time "
               "\"01/02/2026 10:00\""));
    ASSERT_EQ(notices.seen.size(), 1u);
    EXPECT_EQ(notices.seen[0].name, "receive") << "the screen is never left waiting";
}

TEST_F(RankControllerTest, RepliesWithoutRowsEmptyTheListAndStillArrive) {
    const struct {
        const char* body;
        // True where "ranks" is absent or null. An empty array or an object in its place also
        // empties the list, but without this log line.
        bool noRanksLogged;
    } cases[] = {
        {"{\"ranks\":[]}", false},
        {"{\"ret\":0}", true},
        {"{\"ranks\":null}", true},
        {"{\"ranks\":{\"uid\":1}}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        notices.seen.clear();
        std::string body = "{\"ranks\":[" + row(1, 50, "2026-01-01 10:00:00") + "]}";
        // The body is captured by reference, so assigning to it later changes the next reply
        // without another start. The first reply puts one row in the list, so an empty list
        // afterwards shows that the second reply cleared it.
        start([&body](const std::string&) { return Action::reply(body); });
        ranks->RequestForLevel(9901, 1);
        step(0.1);
        ASSERT_EQ(ranks->getRankPractice(9901, 1).size(), 1u);
        body = c.body;
        // Drops the first request's lines, so the log check sees only the second reply.
        logLines.clear();
        ranks->RequestForLevel(9901, 1);
        step(0.1);
        EXPECT_TRUE(ranks->getRankPractice(9901, 1).empty());
        EXPECT_EQ(logged("RankController._RequestForLevel Error: no ranks"), c.noRanksLogged);
        ASSERT_EQ(notices.seen.size(), 2u);
        EXPECT_EQ(notices.seen[1].name, "receive");
        close();
    }
}

TEST_F(RankControllerTest, AFailedRequestKeepsTheCachedRowsAndSaysSo) {
    const struct {
        const char* name;
        Action action;
        const char* logPrefix;
    } cases[] = {
        {"no connection", Action::close(), "RankController._RequestForLevel Web Error: "},
        {"server error page", Action::reply("<html>502 Bad Gateway</html>", 502),
         "RankController._RequestForLevel Error: status 502, not JSON"},
        {"refused request", Action::reply("{\"ret\":400,\"error\":\"day\"}", 400),
         "RankController._RequestForLevel Error: status 400"},
        {"not JSON", Action::reply("Service Unavailable"),
         "RankController._RequestForLevel Error: status 200, not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.seen.clear();
        bool failing = false;
        const Action failure = c.action;
        // The first request succeeds and fills the cache. Setting the flag then turns the same
        // server to the failure, of which the lambda holds its own copy.
        start([&failing, failure](const std::string&) {
            return failing
                       ? failure
                       : Action::reply("{\"ranks\":[" + row(1, 50, "2026-01-01 10:00:00") + "]}");
        });
        ranks->RequestForLevel(9902, 7);
        step(0.1);
        failing = true;
        logLines.clear();
        ranks->RequestForLevel(9902, 7);
        step(0.1);
        ASSERT_EQ(ranks->getRankPractice(9902, 7).size(), 1u) << "the cached rows stay";
        // One line per failure, even for the 502 page, which has both a bad status and a body that
        // is not JSON.
        EXPECT_EQ(loggedCount(c.logPrefix), 1);
        ASSERT_EQ(notices.seen.size(), 2u);
        EXPECT_EQ(notices.seen[1].name, "fail");
        EXPECT_EQ(notices.seen[1].level, 9902);
        EXPECT_EQ(notices.seen[1].days, 7);
        // Thirty more seconds give a timed retry room to show up: it would raise the count from 2
        // to 3.
        step(30.0);
        EXPECT_EQ(newRequests(), 2) << "the controller itself never retries";
        close();
    }
}

TEST_F(RankControllerTest, TwoPeriodsOfOneLevelInFlightFillTheirOwnLists) {
    start([](const std::string& query) {
        Action a = query.find("day=7") != std::string::npos
                       ? Action::reply("{\"ranks\":[" + row(70, 700, "2026-01-01 10:00:00") + "]}")
                       : Action::reply("{\"ranks\":[" + row(10, 100, "2026-01-01 10:00:00") + "," +
                                       row(11, 90, "2026-01-01 10:00:00") + "]}");
        // The week's list is slower, so it lands after the day's.
        a.delayMs = query.find("day=7") != std::string::npos ? 150 : 0;
        return a;
    });
    // The week is asked for first but answered last, so the notices come as 1, then 7. A
    // controller that remembered only the latest requested pair would file the week's row under
    // the day.
    ranks->RequestForLevel(9901, 7);
    ranks->RequestForLevel(9901, 1);
    step(0.1);
    ASSERT_EQ(ranks->getRankPractice(9901, 7).size(), 1u);
    EXPECT_EQ(ranks->getRankPractice(9901, 7)[0].uid, 70);
    ASSERT_EQ(ranks->getRankPractice(9901, 1).size(), 2u);
    EXPECT_EQ(ranks->getRankPractice(9901, 1)[1].uid, 11);
    ASSERT_EQ(notices.seen.size(), 2u);
    EXPECT_EQ(notices.seen[0].days, 1);
    EXPECT_EQ(notices.seen[1].days, 7);
    for (const auto& n : notices.seen)
        EXPECT_EQ(n.level, 9901);
}

TEST_F(RankControllerTest, ALaterInstanceRemovesItselfAndTheFirstStays) {
    startReplying("{\"ranks\":[]}");
    engine::GameObject& other = engine::GameObject::create("Other");
    other.addComponent<RankController>();
    // One frame at 60 per second, after which the second object must be gone.
    step(1.0 / 60.0);
    EXPECT_EQ(RankController::instance, ranks);
    EXPECT_EQ(engine::GameObject::find("Other"), nullptr);
}

}  // namespace
}  // namespace quarzo
