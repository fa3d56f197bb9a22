/*
 * Tests the player store, which keeps its values in t_player as named rows and in memory. Coin and
 * gem changes go through AddCoin and AddGem, which update the balance, append a ledger row and,
 * for coins, send a notification, or do none of these. The fixture listens for the coin
 * notification, and the tests compare the wallet in memory, the table, the ledger and the number
 * of notifications. Others cover defaults, reloading, best scores, version comparison and random
 * names.
 */
#include <gtest/gtest.h>

#include <regex>

#include "StoreFixture.h"
#include "common/LocalClock.h"
#include "common/NotificationCenter.h"
#include "data/DataBooking.h"
#include "data/DataPlayer.h"

namespace quarzo {
namespace {

using testing_store::StoreFixture;

// Counts the notifications; the dictionary sent with them is not looked at.
struct CoinCounter {
    int count = 0;
    void onCoin(GenericDictionary*) { ++count; }
};

class DataPlayerTest : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        open();
        NotificationCenter::getInstance().Register(NotificationCenter::COIN_CHANGE, observer());
    }
    void TearDown() override {
        // The observer points into this fixture, so it has to be removed before the fixture is
        // destroyed, or a later coin change would call into a dead object.
        NotificationCenter::getInstance().UnRegister(NotificationCenter::COIN_CHANGE, observer());
        StoreFixture::TearDown();
    }
    DataPlayer& player() { return DataPlayer::getInstance(); }
    std::int64_t stored(const char* key) {
        SqliteStatement q = con().prepare("SELECT val FROM t_player WHERE name = ?");
        q.bind(1, key);
        // A missing row gives -1, which cannot be mistaken for a stored balance of 0.
        return q.step() ? q.getInt64(0) : -1;
    }
    // Sets a balance directly in table and memory (a fresh start reads it back).
    void setCoins(std::int64_t coins) {
        // Modify writes the value without a ledger row or a balance check, and reopen() then loads
        // it into memory.
        player().Modify(DataPlayer::COL_COIN, coins);
        reopen();
    }

    // Builds a new delegate for each call, so unregistering depends on a delegate with the same
    // object and method being taken as equal.
    DelegateNoti observer() { return DelegateNoti(&coins, &CoinCounter::onCoin); }

    CoinCounter coins;
    int& coinNotes = coins.count;
};

TEST_F(DataPlayerTest, FreshInstallStartsWithTheDefaults) {
    EXPECT_EQ(count("t_player"), 12);
    EXPECT_EQ(player().getNumGem(), 0);
    EXPECT_EQ(player().getNumCoin(), 100);
    EXPECT_EQ(player().Avatar(), 1);
    EXPECT_EQ(player().Uid(), 0);
    EXPECT_EQ(player().DeviceId(), 0);
    EXPECT_FALSE(player().IsRmAd());
    // The name is a u followed by five to eight digits, the first of them not 0.
    EXPECT_TRUE(std::regex_match(player().Uname(), std::regex("u[1-9][0-9]{4,7}")))
        << player().Uname();
    EXPECT_EQ(player().CreateTime().format(),
              LocalClock::fromEpochMillis(engine->time().epochMillis).format());
    EXPECT_EQ(player().luckyShotTime, DateTime::max());
}

TEST_F(DataPlayerTest, SecondStartReadsBackAndRecreatesOnlyMissingRows) {
    const std::string name = player().Uname();
    const std::string created = player().CreateTime().format();
    // The id is close to the largest 32-bit signed value and has to come back from the table
    // without being cut.
    player().setUid(2147483000);
    player().setAvatar(4);
    player().setIsRmAd(true);
    con().exec("DELETE FROM t_player WHERE name = 'coin'");
    // An hour passes before the second start, so a creation time that was set anew instead of read
    // back would differ.
    engine->manualClock()->advance(3600);
    reopen();
    EXPECT_EQ(count("t_player"), 12);
    EXPECT_EQ(player().Uname(), name);
    EXPECT_EQ(player().CreateTime().format(), created);
    EXPECT_EQ(player().Uid(), 2147483000);
    EXPECT_EQ(player().Avatar(), 4);
    EXPECT_TRUE(player().IsRmAd());
    EXPECT_EQ(player().getNumCoin(), 100) << "the deleted row is back with its default";
}

TEST_F(DataPlayerTest, UnreadableCreateTimeFallsBackToNowWithoutWritingIt) {
    player().Modify(DataPlayer::COL_CREATE_TIME, std::string("garbage"));
    reopen();
    EXPECT_EQ(player().CreateTime().format(),
              LocalClock::fromEpochMillis(engine->time().epochMillis).format());
    EXPECT_EQ(con().queryText("SELECT str FROM t_player WHERE name = 'create_time'"), "garbage");
}

TEST_F(DataPlayerTest, CoinChangesKeepWalletLedgerAndTableInStep) {
    struct Case {
        std::int64_t balance;
        int delta;
        bool accepted;
        std::int64_t after;
    };
    // A change is refused when the balance would fall below 0 or rise above 2,147,483,647. From
    // 2,147,483,600 a gain of 47 lands exactly on that limit, and 48 is one too many. A change of
    // 0 is accepted and still writes a ledger row and sends a notification.
    const Case cases[] = {
        {100, -150, false, 100},
        {150, -150, true, 0},
        {100, 50, true, 150},
        {0, 0, true, 0},
        {2'147'483'600, 47, true, 2'147'483'647},
        {2'147'483'600, 48, false, 2'147'483'600},
        {2'147'483'647, 1, false, 2'147'483'647},
    };
    for (const Case& c : cases) {
        setCoins(c.balance);
        coinNotes = 0;
        // Earlier cases leave their rows in the ledger, so the count is taken anew and the
        // difference is compared.
        const std::int64_t rows = count("t_booking");
        EXPECT_EQ(player().AddCoin(c.delta, BookingEventType::BALL_UNLOCK, ""), c.accepted)
            << c.balance << " + " << c.delta;
        EXPECT_EQ(player().getNumCoin(), c.after);
        EXPECT_EQ(stored("coin"), c.after);
        EXPECT_EQ(count("t_booking"), rows + (c.accepted ? 1 : 0));
        EXPECT_EQ(coinNotes, c.accepted ? 1 : 0);
        if (c.accepted) {
            SqliteStatement last =
                con().prepare("SELECT event, type, delta, result FROM t_booking ORDER BY id DESC");
            // The newest row comes first in this order, so a single step reads the change just
            // made.
            ASSERT_TRUE(last.step());
            EXPECT_EQ(last.getInt(0), 41);
            EXPECT_EQ(last.getInt(1), 2);
            EXPECT_EQ(last.getInt64(2), c.delta);
            EXPECT_EQ(last.getInt64(3), c.after);
        }
    }
}

TEST_F(DataPlayerTest, PurchasedGemsRaiseTheChargeTotalOnly) {
    struct Case {
        int delta;
        BookingEventType event;
        int chargeAfter;
    };
    // The charge total grows by positive amounts booked as IAP and by nothing else. Spending 10
    // leaves it at 50, so does a reward of 50, and a further purchase of 5 makes 55. The gem
    // balance follows every change: 50 - 10 + 50 + 5 = 95.
    const Case cases[] = {
        {50, BookingEventType::IAP, 50},
        {-10, BookingEventType::IAP, 50},
        {50, BookingEventType::DOUBLE_REWARDED, 50},
        {5, BookingEventType::IAP, 55},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(player().AddGem(c.delta, c.event, ""));
        EXPECT_EQ(player().getChargeGem(), c.chargeAfter);
        EXPECT_EQ(stored("charge_gem"), c.chargeAfter);
    }
    EXPECT_EQ(player().getNumGem(), 95);
    EXPECT_EQ(stored("gem"), 95);
    // Spending 96 of 95 gems is refused, so the ledger keeps the four rows of the accepted
    // changes.
    EXPECT_FALSE(player().AddGem(-96, BookingEventType::IAP, ""));
    EXPECT_EQ(count("t_booking WHERE type = 1"), 4);
}

// A failing balance write must not leave a ledger row, a changed table or a changed wallet.
TEST_F(DataPlayerTest, FailedWriteLeavesNoTrace) {
    // The trigger stops updates of the coin row alone, so the payment fails at its balance write
    // while inserts into the ledger still work.
    con().exec(
        "CREATE TRIGGER refuse_coin BEFORE UPDATE ON t_player WHEN NEW.name = 'coin' BEGIN "
        "SELECT RAISE(ABORT, 'disk full'); END");
    coinNotes = 0;
    EXPECT_THROW(player().AddCoin(50, BookingEventType::SINGLE_ARCADE, ""), SqliteError);
    EXPECT_EQ(player().getNumCoin(), 100);
    EXPECT_EQ(stored("coin"), 100);
    EXPECT_EQ(count("t_booking"), 0);
    EXPECT_EQ(coinNotes, 0);
    // A transaction left open here would swallow the writes that follow, so the failed call has to
    // roll back before the exception leaves it.
    EXPECT_FALSE(con().inTransaction());

    con().exec("DROP TRIGGER refuse_coin");
    EXPECT_TRUE(player().AddCoin(50, BookingEventType::SINGLE_ARCADE, ""));
    EXPECT_EQ(player().getNumCoin(), 150);
    EXPECT_EQ(count("t_booking"), 1);
}

// What the coins pay for is stored with the payment: when the purchase's write fails, the coins,
// the ledger row and the purchase are all as before; when it succeeds, all three are stored.
TEST_F(DataPlayerTest, APurchaseIsStoredWithItsPaymentOrNotAtAll) {
    con().exec("CREATE TABLE t_bought (id INTEGER)");
    auto buy = [this](bool failing) {
        return player().AddCoin(-40, BookingEventType::BALL_UNLOCK, "", [this, failing] {
            // This insert succeeds before the next one fails, so t_bought can be empty afterwards
            // just if the callback runs inside the payment's own transaction.
            con().exec("INSERT INTO t_bought VALUES (7)");
            if (failing)
                con().exec("INSERT INTO no_such_table VALUES (1)");
        });
    };
    coinNotes = 0;
    EXPECT_THROW(buy(true), SqliteError);
    EXPECT_EQ(player().getNumCoin(), 100);
    EXPECT_EQ(stored("coin"), 100);
    EXPECT_EQ(count("t_booking"), 0);
    EXPECT_EQ(count("t_bought"), 0);
    EXPECT_EQ(coinNotes, 0);

    EXPECT_TRUE(buy(false));
    EXPECT_EQ(player().getNumCoin(), 60);
    EXPECT_EQ(count("t_booking WHERE event = 41 AND delta = -40"), 1);
    EXPECT_EQ(count("t_bought"), 1);

    bool ran = false;
    // The balance is 60 by now, so paying 500 is refused, and the callback must not be started at
    // all.
    EXPECT_FALSE(player().AddCoin(-500, BookingEventType::BALL_UNLOCK, "", [&ran] { ran = true; }));
    EXPECT_FALSE(ran) << "a refused payment buys nothing";
}

TEST_F(DataPlayerTest, BestScoresOnlyRise) {
    player().UpdateBestArcade(30);
    EXPECT_EQ(player().getBestArcade(), 30);
    player().UpdateBestArcade(20);
    EXPECT_EQ(player().getBestArcade(), 30);
    EXPECT_EQ(stored("best_arcade"), 30);
    // Lowers the stored score behind the store's back while memory still holds 30. Posting 30
    // again then has to bring the table back in line.
    con().exec("UPDATE t_player SET val = 0 WHERE name = 'best_arcade'");
    player().UpdateBestArcade(30);
    EXPECT_EQ(stored("best_arcade"), 30) << "an equal score is written again";
    player().UpdateBestTimeMode(12);
    player().UpdateBestDunk(7);
    reopen();
    EXPECT_EQ(player().getBestArcade(), 30);
    EXPECT_EQ(player().getBestTimeMode(), 12);
    EXPECT_EQ(player().getBestDunk(), 7);
}

TEST_F(DataPlayerTest, ModifyNeverInserts) {
    // The call reports success although no row has this name, so its result does not tell whether
    // a value was stored.
    EXPECT_TRUE(player().Modify("no_such_key", std::int64_t{5}));
    EXPECT_EQ(count("t_player"), 12);
}

TEST(DataPlayerVersionTest, LatestVersionComparesDottedParts) {
    struct Case {
        const char* own;
        const char* announced;
        bool latest;
    };
    // Parts are compared as numbers from the left, so 1.10 is later than 1.9, and 2.0 is earlier
    // than 10.0. Missing parts count as 0, which makes 1.2 equal to 1.2.0 but earlier than 1.2.1.
    // An empty announcement counts as nothing newer.
    const Case cases[] = {
        {"1.10", "1.9", true},
        {"1.2", "1.2.1", false},
        {"1.2", "", true},
        {"1.2", "1.2.0", true},
        {"1.2.0", "1.2", true},
        {"2.0", "10.0", false},
        {"1.0.5", "1.0.4", true},
        {"0.1.0", "0.1.0", true},
        // Not dotted decimal: taken as latest (and logged) instead of failing.
        {"1.2", "1.x", true},
        {"1.2", "v2", true},
        {"1.2", "1..3", true},
        {"1.2", "99999999999999999999.1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataPlayer::isLatestVersion(c.own, c.announced), c.latest)
            << c.own << " vs " << c.announced;
}

TEST(DataPlayerNameTest, RandomNamesStayInRange) {
    for (int i = 0; i < 200; ++i) {
        const std::string name = DataPlayer::RandName();
        // The conversion throws when no digit follows the first letter, which fails the test as
        // well. The lower bound is included in the range and the upper one is not.
        const long long number = std::stoll(name.substr(1));
        EXPECT_EQ(name[0], 'u');
        EXPECT_GE(number, 10000);
        EXPECT_LT(number, 99999999);
    }
}

}  // namespace
}  // namespace quarzo
