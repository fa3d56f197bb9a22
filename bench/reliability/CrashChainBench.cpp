// Runs a long series of crash chains (tests/reliability) and prints what they counted: runs,
// starts, kills of the game and of the server, and the violations of each kind.
//   bench_crash_chain --runs 500 --seed 1 --jobs 2
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CrashChain.h"

#ifdef QUARZO_SERVER_BIN
// Both branches define the name, so main builds with or without a server path from the build
// settings.
constexpr const char* kServerBinary = QUARZO_SERVER_BIN;
#else
constexpr const char* kServerBinary = "";
#endif

// Worker threads take run numbers from a shared counter and add their tallies to one total, which
// is printed once all have finished. The exit status is 1 if any violation was counted, so a
// script can rely on it.
int main(int argc, char** argv) {
    using namespace quarzo::reliability;
    // The environment sets the starting values and the options below overwrite them, so the
    // command line wins.
    int runs = runCountFromEnvironment(500);
    unsigned seed = seedFromEnvironment(1);
    int jobs = 2;
    // The process id keeps two benches started at the same time out of each other's directories.
    std::string workDir = (std::filesystem::temp_directory_path() /
                           ("quarzo-crash-bench-" + std::to_string(::getpid())))
                              .string();
    CLI::App cli{"Crash chains of the game binary and the reference server"};
    cli.add_option("--runs", runs, "Runs (QUARZO_CRASH_RUNS, else 500)");
    cli.add_option("--seed", seed, "Seed of the series (QUARZO_CRASH_SEED, else 1)");
    cli.add_option("--jobs", jobs, "Runs at once")->check(CLI::Range(1, 64));
    cli.add_option("--work-dir", workDir, "Where the runs' directories go");
    // Returns from main on --help or a bad option, before any thread has started.
    CLI11_PARSE(cli, argc, argv);

    const auto started = std::chrono::steady_clock::now();
    std::atomic<int> next{0};
    std::mutex mutex;
    ChainTally total;
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j) {
        workers.emplace_back([&] {
            // The atomic increment gives each index to one worker. A slow run holds up only its
            // own worker, while the others go on with the next numbers.
            for (int index = next++; index < runs; index = next++) {
                const ChainPlan plan = planRun(seed, index);
                // Runs outside the lock; otherwise the jobs would wait for each other and run one
                // at a time.
                const ChainTally tally = runChain(plan, {QUARZO_GAME_BIN, kServerBinary},
                                                  workDir + "/run-" + std::to_string(index));
                // Guards the total and keeps the messages of different runs apart.
                std::lock_guard<std::mutex> lock(mutex);
                total.add(tally);
                if (tally.violationCount() > 0)
                    std::printf("run %d (%s): %d violations\n", index, describe(plan).c_str(),
                                tally.violationCount());
                // Counts finished runs, not indexes, as runs can end out of order. Progress goes
                // to stderr, leaving the report on stdout.
                if (total.runs % 50 == 0)
                    std::fprintf(stderr, "%d runs\n", total.runs);
            }
        });
    }
    // After the joins nothing else touches the total, so it is read below without the lock.
    for (auto& worker : workers)
        worker.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("runs %d  starts %d  seed %u  jobs %d  %.1f s\n", total.runs, total.starts, seed,
                jobs, seconds);
    std::printf("client kills %d (on a write %d, after a delay %d)\n", total.clientKills,
                total.killsOnWrite, total.killsOnDelay);
    std::printf("  with a commit in flight %d, frozen holding the lock %d, hot journal %d\n",
                total.commitsInFlight, total.frozenLocked, total.recoveredOnCopy);
    std::printf("server kills %d\n", total.serverKills);
    std::printf("abandoned games the server took for one %d\n", total.gamesMerged);
    std::printf("violations %d\n", total.violationCount());
    // Goes through the known kinds rather than the counted ones, so a kind that never occurred is
    // still listed, with 0.
    for (const auto& kind : violationKinds()) {
        const auto it = total.violations.find(kind);
        std::printf("  %-22s %d\n", kind.c_str(), it == total.violations.end() ? 0 : it->second);
    }
    for (const auto& line : total.details)
        std::printf("  - %s\n", line.c_str());
    return total.violationCount() == 0 ? 0 : 1;
}
