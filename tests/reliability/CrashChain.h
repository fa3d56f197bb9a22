#pragma once
#include <map>
#include <string>
#include <vector>

namespace quarzo::reliability {

// One run: a chain of starts of the game binary on ONE data directory. Every start but the last
// is killed with SIGKILL at a moment drawn from the run's seed; the last one plays to its end.
// With a server, the reference server may be killed too while it writes, and is started again
// on the same port and database file.
struct ChainPlan {
    unsigned seed = 1;
    bool timeMode = true;
    int revives = 0;
    bool doubleReward = false;
    bool withServer = false;
    bool killServer = false;
    int kills = 2;
};

// Run `index` of a series: mode, server and server kill cycle through the indices, so that
// each 8 runs from a multiple of 8 hold every combination of them; revives (0, 1, 2) change
// every 8 runs and the double reward every 2. The seed picks the number of kills, their
// moments and the games the bot plays.
ChainPlan planRun(unsigned seriesSeed, int index);
std::string describe(const ChainPlan& plan);

struct ChainBinaries {
    std::string game;
    std::string server;  // empty: no server is built
};

struct ChainTally {
    int runs = 0;
    int starts = 0;
    int clientKills = 0;
    int killsOnWrite = 0;     // kills scheduled on the Nth write to the database files
    int killsOnDelay = 0;     // kills scheduled after a seeded wall-time delay
    int commitsInFlight = 0;  // kills after which recovery showed a commit no reader saw before
    int frozenLocked = 0;     // kills while the game held a lock no reader gets past
    int recoveredOnCopy = 0;  // kills leaving a hot rollback journal (read through a copy)
    int serverKills = 0;
    // Abandoned games that the server took for one (same level, same second; see checkServer).
    int gamesMerged = 0;
    std::map<std::string, int> violations;  // by kind
    std::vector<std::string> details;       // one line each, the first few

    void violation(const std::string& kind, const std::string& detail);
    void add(const ChainTally& other);
    int violationCount() const;
    std::string summary() const;
};

// Every kind of violation a chain tells, in the order a report lists them.
const std::vector<std::string>& violationKinds();

// Plays the chain in `workDir` (created, left behind for a look when something failed).
ChainTally runChain(const ChainPlan& plan, const ChainBinaries& binaries,
                    const std::string& workDir);

// QUARZO_CRASH_RUNS and QUARZO_CRASH_SEED, else the fallbacks.
int runCountFromEnvironment(int fallback);
unsigned seedFromEnvironment(unsigned fallback);

}  // namespace quarzo::reliability
