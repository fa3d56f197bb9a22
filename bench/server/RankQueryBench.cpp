// Leaderboard reads against a seeded database, uncached: `clients` threads each ask for boards
// of random levels and periods (1, 7 or 30 days) back from a random second of the newest day,
// so a period's first day is cut anywhere. Prints one line: way of reading, clients, queries,
// queries a second, p50, p99 and the slowest, in milliseconds.
//
//   quarzo_rank_query_bench DB NEWEST day|period CLIENTS QUERIES_PER_CLIENT [DAYS [RATE]]
//
// NEWEST is the end time (Unix seconds) of the seed's newest game; DAYS, when above 0, is the one
// period asked for. Without RATE each client asks again as soon as it has its answer (the
// latency then holds the wait for a core once the clients outnumber the cores); with RATE the
// clients together ask RATE times a second on a fixed schedule, and a query's latency counts
// from when it was due, so a server falling behind shows as the queue it builds.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RankSelection.h"
#include "Storage.h"

namespace {

constexpr std::int64_t LEVELS[] = {9901, 9902};
constexpr std::int64_t PERIODS[] = {1, 7, 30};

double percentile(std::vector<double>& sorted, double fraction) {
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[at];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || argc > 8) {
        std::fprintf(stderr,
                     "usage: %s DB NEWEST day|period CLIENTS QUERIES_PER_CLIENT [DAYS [RATE]]\n",
                     argv[0]);
        return 2;
    }
    const std::string location = argv[1];
    const std::int64_t newest = std::atoll(argv[2]);
    const std::string way = argv[3];
    const int clients = std::atoi(argv[4]);
    const int queries = std::atoi(argv[5]);
    const std::int64_t onlyDays = argc >= 7 ? std::atoll(argv[6]) : 0;
    const double rate = argc >= 8 ? std::atof(argv[7]) : 0.0;
    if ((way != "day" && way != "period") || clients < 1 || queries < 1) {
        std::fprintf(stderr, "%s: bad arguments\n", argv[0]);
        return 2;
    }
    try {
        quarzo::StorageOptions options;
        options.connections = clients;
        options.rankByDay = way == "day";
        auto storage = quarzo::openStorage(location, options);
        // Warm the caches once, as a running server has.
        for (const auto level : LEVELS) {
            for (const auto days : PERIODS) {
                storage->queryRank(level, newest - days * quarzo::RANK_DAY_SECONDS, 100);
            }
        }
        std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
        std::atomic<bool> failed{false};
        std::vector<std::thread> threads;
        const auto started = std::chrono::steady_clock::now();
        using Duration = std::chrono::steady_clock::duration;
        const auto interval = rate > 0 ? std::chrono::duration_cast<Duration>(
                                             std::chrono::duration<double>(clients / rate))
                                       : Duration::zero();
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                std::mt19937_64 random(static_cast<std::uint64_t>(1000 + c));
                auto& mine = latencies[static_cast<std::size_t>(c)];
                mine.reserve(static_cast<std::size_t>(queries));
                try {
                    for (int q = 0; q < queries; ++q) {
                        const auto level = LEVELS[random() % 2];
                        const auto days = onlyDays > 0 ? onlyDays : PERIODS[random() % 3];
                        const auto now =
                            newest - static_cast<std::int64_t>(random() % quarzo::RANK_DAY_SECONDS);
                        auto begin = std::chrono::steady_clock::now();
                        if (rate > 0) {
                            begin = started + interval * q + interval * c / clients;
                            std::this_thread::sleep_until(begin);
                        }
                        const auto rows =
                            storage->queryRank(level, now - days * quarzo::RANK_DAY_SECONDS, 100);
                        const auto end = std::chrono::steady_clock::now();
                        if (rows.empty()) {
                            failed = true;
                        }
                        mine.push_back(
                            std::chrono::duration<double, std::milli>(end - begin).count());
                    }
                } catch (const std::exception& error) {
                    std::fprintf(stderr, "client %d: %s\n", c, error.what());
                    failed = true;
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::vector<double> all;
        for (const auto& mine : latencies) {
            all.insert(all.end(), mine.begin(), mine.end());
        }
        std::sort(all.begin(), all.end());
        if (failed || all.empty()) {
            std::fprintf(stderr, "%s: a board came back empty or a query failed\n", argv[0]);
            return 1;
        }
        std::printf("%-6s clients %2d  queries %6zu  %6.0f/s  p50 %6.3f  p99 %7.3f  max %7.3f ms\n",
                    way.c_str(), clients, all.size(), static_cast<double>(all.size()) / seconds,
                    percentile(all, 0.50), percentile(all, 0.99), all.back());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
