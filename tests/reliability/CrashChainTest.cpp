#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "CrashChain.h"

namespace quarzo::reliability {
namespace {

#ifdef QUARZO_SERVER_BIN
constexpr const char* kServerBinary = QUARZO_SERVER_BIN;
#else
constexpr const char* kServerBinary = "";
#endif

// Run N of the series (QUARZO_CRASH_RUNS runs, 20 by default, from QUARZO_CRASH_SEED, 1 by
// default): a chain of killed starts on one data directory, then a whole game; after every
// kill the store is sound, the wallet matches the ledger, no row a reader saw is gone, and
// with a server every row ends up there exactly once.
class CrashChainTest : public ::testing::TestWithParam<int> {};

TEST_P(CrashChainTest, KilledStartsLoseNothingTheStoreCommitted) {
    const ChainPlan plan = planRun(seedFromEnvironment(1), GetParam());
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("quarzo-crash-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    const ChainTally tally = runChain(plan, {QUARZO_GAME_BIN, kServerBinary}, dir.string());
    std::cout << describe(plan) << ": " << tally.summary() << "\n";
    EXPECT_EQ(tally.violationCount(), 0) << tally.summary() << "\nleft in " << dir.string();
    EXPECT_EQ(tally.starts, plan.kills + 1);
}

INSTANTIATE_TEST_SUITE_P(Series, CrashChainTest, ::testing::Range(0, runCountFromEnvironment(20)));

}  // namespace
}  // namespace quarzo::reliability
