#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "StoreFixture.h"
#include "data/DataPlayer.h"

namespace quarzo {
namespace {

using testing_store::StoreFixture;

class WalletCrashTest : public StoreFixture {
  protected:
    // In a child process: starts the store and changes the wallet until killed, writing one
    // byte to `ack` after each change returned (that is, after its commit).
    [[noreturn]] void runWalletBurst(int ack) {
        int code = 0;
        try {
            open();
            for (int i = 0;; ++i) {
                const int delta = i % 3 == 2 ? -5 : 7;
                if (!DataPlayer::getInstance().AddCoin(delta, BookingEventType::SINGLE_ARCADE, ""))
                    code = 4;
                const char byte = 1;
                if (write(ack, &byte, 1) != 1)
                    code = 5;
            }
        } catch (...) {
            code = 3;
        }
        _exit(code);
    }
};

// The process dies at an arbitrary point of a burst of wallet changes; every change it saw
// committed is there, and the balance is the sum of the ledger.
TEST_F(WalletCrashTest, KilledMidBurstLeavesLedgerAndBalanceInAgreement) {
    std::mt19937 random(20240305);
    std::int64_t acknowledged = 0;
    for (int round = 0; round < 6; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            runWalletBurst(pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        const int wanted = std::uniform_int_distribution<int>(1, 150)(random);
        int seen = 0;
        char buffer[1];
        while (seen < wanted && read(pipeEnds[0], buffer, 1) == 1)
            ++seen;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ::close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the burst ended by itself, exit " << WEXITSTATUS(status);
        ASSERT_EQ(seen, wanted);
        acknowledged += seen;

        auto db = SqliteConnection::open(dbPath());
        EXPECT_EQ(db->queryText("PRAGMA integrity_check"), "ok");
        const std::int64_t coins = db->queryInt64("SELECT val FROM t_player WHERE name = 'coin'");
        const std::int64_t deltas =
            db->queryInt64("SELECT COALESCE(SUM(delta), 0) FROM t_booking WHERE type = 2");
        const std::int64_t rows = db->queryInt64("SELECT COUNT(*) FROM t_booking");
        EXPECT_EQ(coins, 100 + deltas) << "round " << round;
        EXPECT_GE(rows, acknowledged) << "a committed change was lost";
        EXPECT_EQ(db->queryInt64("SELECT result FROM t_booking ORDER BY id DESC LIMIT 1"), coins);
    }
}

}  // namespace
}  // namespace quarzo
