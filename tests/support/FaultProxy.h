#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quarzo::testing_faults {

// What the proxy does to one request and its reply.
enum class Fault {
    None,         // passed through
    Delay,        // the reply is held back a while, then sent
    Drop,         // the server answers, the client gets nothing: the connection closes
    Truncate,     // the server answers, the client gets the first part of the reply, then a close
    Duplicate,    // the server gets the request twice; the client gets the reply twice
    Corrupt,      // the server answers; a few bytes of the reply are overwritten, then a close
    Reset,        // the request never reaches the server: the connection is reset
    ServerError,  // the request never reaches the server: a gateway's 5xx page instead
};
inline constexpr int kFaultKinds = 8;
const char* faultName(Fault fault);

struct FaultSchedule {
    std::uint64_t seed = 1;
    double faultShare = 0.5;  // of the requests, the rest pass through
    int minDelayMs = 20;
    int maxDelayMs = 300;
};

// A TCP proxy on 127.0.0.1 (a free port) in front of an HTTP server on 127.0.0.1:upstreamPort,
// on threads of its own. It frames each request and reply by Content-Length and, by a seeded
// schedule, hurts some replies. The fault of a request depends only on the seed, its path and
// how many requests of that path came before, so it does not change with how the client's
// concurrent requests interleave.
class FaultProxy {
  public:
    FaultProxy(int upstreamPort, FaultSchedule schedule);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int port() const { return port_; }
    // The game's base URL through the proxy.
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/quarzo"; }

    // Requests that reached the proxy whole, and those that met each fault.
    int requests() const { return requests_.load(); }
    int injected(Fault fault) const { return counts_[static_cast<int>(fault)].load(); }
    // "delay=3 drop=1 ..." for the faults injected.
    std::string summary() const;

    // The fault the schedule gives the `index`-th request (from 0) of `path`.
    static Fault faultFor(const FaultSchedule& schedule, std::string_view path, int index);

  private:
    void acceptLoop();
    void serve(int client);
    int nextIndexOf(const std::string& path);

    int upstreamPort_;
    FaultSchedule schedule_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::array<std::atomic<int>, kFaultKinds> counts_{};
    std::mutex mutex_;
    std::vector<std::pair<std::string, int>> pathCounts_;
    std::vector<int> clients_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace quarzo::testing_faults
