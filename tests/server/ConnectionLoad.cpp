// quarzo_connection_load: many client connections against a server on loopback, from a process
// of their own, spread over source addresses of 127.0.0.0/8 so each address stays within the
// server's cap per address. One thread and epoll hold them all. Modes:
//   slow   each connection sends a request line, then one header line every --line-interval-ms,
//          never finishing its header, for --seconds; then prints what the server did to them.
//   idle   each connection makes one request, then waits; a line "again" on stdin makes every
//          connection send a second request, proving the server kept them all.
//   probe  --count requests one after another, each on a fresh connection from 127.0.0.1,
//          every --interval-ms, for at most --seconds; prints the latency percentiles.
// Prints "key=value" lines on stdout. Ends by itself: at most --seconds past its start (slow),
// --hold-seconds while idle, or --count probes, and when stdin closes (its parent is gone).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "LoadClients.h"
#include "WireReplies.h"

namespace {

using quarzo::test::LoadClients;
using quarzo::test::LoadConnection;
using Clock = std::chrono::steady_clock;

// Settings of one run; an option that is not given keeps the default here. `seconds` means
// something else in each mode: the whole run in slow, the limit for one round of replies in idle,
// the limit for the series in probe. `connectBatch` has no option on the command line.
struct Options {
    std::string mode;
    int port = 0;
    int connections = 100;
    int addresses = 10;
    double seconds = 5;
    int lineIntervalMs = 1000;
    double holdSeconds = 30;
    int count = 100;
    int intervalMs = 10;
    int connectBatch = 512;  // connects in flight at once, well under the listen backlog
    std::string path = "/quarzo/time?uid=0";
};

// Takes the arguments as name and value pairs; the loop bound keeps `argv[i + 1]` inside the
// array. An unknown name, an unknown mode or no usable port ends the process with status 2 before
// a socket is opened.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--mode") {
            o.mode = value;
        } else if (key == "--port") {
            o.port = std::atoi(value);
        } else if (key == "--connections") {
            o.connections = std::atoi(value);
        } else if (key == "--addresses") {
            // At least one source address: 0, a negative number or text that atoi() reads as 0
            // becomes 1.
            o.addresses = std::max(1, std::atoi(value));
        } else if (key == "--seconds") {
            o.seconds = std::atof(value);
        } else if (key == "--line-interval-ms") {
            o.lineIntervalMs = std::atoi(value);
        } else if (key == "--hold-seconds") {
            o.holdSeconds = std::atof(value);
        } else if (key == "--count") {
            o.count = std::atoi(value);
        } else if (key == "--interval-ms") {
            o.intervalMs = std::atoi(value);
        } else if (key == "--path") {
            o.path = value;
        } else {
            std::fprintf(stderr, "connection-load: unknown option %s\n", key.c_str());
            std::exit(2);
        }
    }
    // A port that was not given and one that is not a number both arrive here as 0.
    if (o.port <= 0 || (o.mode != "slow" && o.mode != "idle" && o.mode != "probe")) {
        std::fprintf(stderr,
                     "usage: quarzo_connection_load --mode slow|idle|probe --port PORT "
                     "[--connections N --addresses A --seconds S ...]\n");
        std::exit(2);
    }
    return o;
}

// The flush matters: stdout into a pipe is buffered in blocks, so a parent waiting for the "held"
// line would not see it while this process goes on holding its connections.
void say(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Lifts the soft limit to the hard one, which needs no privilege. The 32 on top of `needed` leave
// room for descriptors that are not load connections: 10000 connections ask for a limit of 10032.
// Too low a limit is only reported, and the run goes on.
void raiseFileLimit(int needed) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    // Read again because the result of setrlimit() is not checked: what counts is the limit now in
    // force.
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < static_cast<rlim_t>(needed) + 32) {
        say("file_limit=" + std::to_string(limit.rlim_cur) +
            " too_low_for=" + std::to_string(needed));
    }
}

// Groups the connections by the status of their last reply, in ascending order: 30 with 200 and 2
// with 429 give "200:30,429:2". Connections without a reply are left out. The text has no blanks,
// so it stays one value in a "key=value" line.
std::string statusCounts(const std::vector<LoadConnection>& connections) {
    std::map<int, int> counts;
    for (const LoadConnection& c : connections) {
        if (c.replies > 0) {
            ++counts[c.lastStatus];
        }
    }
    std::string text;
    for (const auto& [status, count] : counts) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(status);
        text += ':';
        text += std::to_string(count);
    }
    return text.empty() ? "none" : text;
}

// Connects and sends an unfinished request, adds one header line per interval to each connection
// that has no reply yet, then counts how the connections ended up. A closed stdin cuts the loop
// short, but the result line is still printed.
int runSlow(const Options& o) {
    LoadClients load(o.port, o.connections, o.addresses);
    const auto start = Clock::now();
    // Fixed before connecting, so the time spent on connects comes out of the same `seconds`.
    const auto end = start + std::chrono::milliseconds(static_cast<int>(o.seconds * 1000));
    // Ends after the Host line with no blank line behind it, so the server has to go on waiting
    // for the rest of the header.
    const std::string requestLine = "GET " + o.path + " HTTP/1.1\r\nHost: load\r\n";
    load.connectAll(end, o.connectBatch, [&](LoadConnection& c) { load.send(c, requestLine); });
    int connected = 0;
    for (const LoadConnection& c : load.connections()) {
        connected += c.connected ? 1 : 0;
    }
    say("ready connected=" + std::to_string(connected) +
        " failed=" + std::to_string(load.failedConnects()));
    int line = 0;
    auto nextLine = Clock::now() + std::chrono::milliseconds(o.lineIntervalMs);
    while (Clock::now() < end && !load.stdinClosed()) {
        const auto now = Clock::now();
        if (now >= nextLine) {
            const std::string header = "X-Slow-" + std::to_string(line) + ": 1\r\n";
            ++line;
            for (LoadConnection& c : load.connections()) {
                // A connection with a reply has had the server's verdict and gets no more lines.
                if (c.replies == 0) {
                    load.send(c, header);
                }
            }
            // Counted from the planned time and not from now, so delays do not add up: at 1000 ms,
            // a round that runs at 1030 is followed by one at 2000, not 2030.
            nextLine += std::chrono::milliseconds(o.lineIntervalMs);
        }
        // Sleeps until the next line or the end, whichever is first. The cast cuts 0.4 ms to 0 and
        // an overdue line gives a negative wait; the minimum of 1 ms turns both into a short
        // pause.
        const auto wait = std::min(nextLine, end) - Clock::now();
        load.poll(static_cast<int>(std::max<long>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(wait).count())));
    }
    int open = 0;
    int replied = 0;
    int closedSilently = 0;
    // Larger than any real time, so the first reply replaces it. Without a reply the line below
    // prints -1 for the minimum and 0 for the maximum.
    double firstReplyMin = 1e18;
    double firstReplyMax = 0;
    for (const LoadConnection& c : load.connections()) {
        if (!c.connected) {
            continue;
        }
        // `open` and `replied` may count the same connection: one that was answered and not closed
        // is in both. `closedSilently` takes only those closed without a reply.
        open += c.closed ? 0 : 1;
        if (c.replies > 0) {
            ++replied;
            firstReplyMin = std::min(firstReplyMin, c.firstReplyMs);
            firstReplyMax = std::max(firstReplyMax, c.firstReplyMs);
        } else if (c.closed) {
            ++closedSilently;
        }
    }
    say("slow connected=" + std::to_string(connected) + " open=" + std::to_string(open) +
        " replied=" + std::to_string(replied) +
        " closed_silently=" + std::to_string(closedSilently) + " lines=" + std::to_string(line) +
        " statuses=" + statusCounts(load.connections()) + " first_reply_ms_min=" +
        std::to_string(replied > 0 ? static_cast<long>(firstReplyMin) : -1) +
        " first_reply_ms_max=" + std::to_string(static_cast<long>(firstReplyMax)));
    return 0;
}

// Waits until every open connection has `replies` replies (or closed), or `giveUp`.
void awaitReplies(LoadClients& load, int replies, Clock::time_point giveUp) {
    while (Clock::now() < giveUp && !load.stdinClosed()) {
        bool waiting = false;
        for (const LoadConnection& c : load.connections()) {
            // A connection that never connected or is closed can bring no further reply; waiting
            // for it would use up the whole time until `giveUp`.
            waiting = waiting || (c.connected && !c.closed && c.replies < replies);
        }
        if (!waiting) {
            return;
        }
        // A short wait, so that the deadline and stdin are looked at again even when no traffic
        // comes.
        load.poll(50);
    }
}

// Puts each connection in at most one class, tested in this order. One that got a 429 and was then
// closed is refused, not closed. One that got a single 200 when two replies are wanted is closed
// if the server shut it, and in no class if it is still open, so the counts need not add up to the
// total.
std::string countsLine(LoadClients& load, int replies) {
    int ok = 0;
    int closed = 0;
    int refused = 0;
    for (const LoadConnection& c : load.connections()) {
        if (c.replies >= replies && c.lastStatus == 200) {
            ++ok;
        } else if (c.replies > 0 && c.lastStatus != 200) {
            ++refused;
        } else if (c.closed) {
            ++closed;
        }
    }
    return "ok=" + std::to_string(ok) + " refused=" + std::to_string(refused) +
           " closed=" + std::to_string(closed) +
           " failed_connects=" + std::to_string(load.failedConnects()) +
           " statuses=" + statusCounts(load.connections());
}

// Makes one request per connection, reports, then holds the connections until "again", the end of
// the hold time or a closed stdin. After "again" it makes one more round and returns, so a second
// "again" has no effect.
int runIdle(const Options& o) {
    LoadClients load(o.port, o.connections, o.addresses);
    const auto start = Clock::now();
    const auto giveUp = start + std::chrono::milliseconds(static_cast<int>(o.seconds * 1000));
    const std::string request = "GET " + o.path + " HTTP/1.1\r\nHost: load\r\n\r\n";
    load.connectAll(giveUp, o.connectBatch, [&](LoadConnection& c) { load.send(c, request); });
    awaitReplies(load, 1, giveUp);
    say("held " + countsLine(load, 1) +
        " ms=" + std::to_string(static_cast<long>(millisecondsSince(start))));
    // The hold time starts after the "held" line, however long the connects and first replies
    // took.
    const auto holdEnd =
        Clock::now() + std::chrono::milliseconds(static_cast<int>(o.holdSeconds * 1000));
    while (Clock::now() < holdEnd && !load.stdinClosed()) {
        if (load.stdinSaid("again")) {
            const auto again = Clock::now();
            for (LoadConnection& c : load.connections()) {
                load.send(c, request);
            }
            // Replies are counted over the life of a connection, so 2 means one from the first
            // round and one from this. The round has a full `seconds` of its own.
            awaitReplies(load, 2,
                         again + std::chrono::milliseconds(static_cast<int>(o.seconds * 1000)));
            say("again " + countsLine(load, 2) +
                " ms=" + std::to_string(static_cast<long>(millisecondsSince(again))));
            return 0;
        }
        load.poll(50);
    }
    return 0;
}

// Uses plain blocking sockets one at a time, so a probe measures what a single new client would
// see, connecting included. Each of the `count` probes ends as a latency or as a failure.
int runProbe(const Options& o) {
    std::vector<double> latencies;
    int failures = 0;
    const std::string request =
        "GET " + o.path + " HTTP/1.1\r\nHost: probe\r\nConnection: close\r\n\r\n";
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(o.seconds * 1000));
    for (int i = 0; i < o.count; ++i) {
        if (Clock::now() >= end) {
            failures += o.count - i;  // not sent in time: a server this slow failed them too
            break;
        }
        const auto started = Clock::now();
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Two seconds for each blocking call, so that a silent server costs a failed probe and not
        // the run. On Linux the send limit also bounds connect().
        timeval timeout{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(o.port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string in;
        int status = 0;
        // MSG_NOSIGNAL turns a send on a connection the peer has closed into an error; otherwise
        // SIGPIPE would end the process.
        if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) > 0) {
            char buffer[4096];
            // A reply may arrive in pieces: the status stays 0 until takeReplies() finds a
            // complete one in `in`. End of stream, an error or the timeout leaves it 0, which
            // counts as a failure.
            while (status == 0) {
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                in.append(buffer, static_cast<std::size_t>(n));
                const auto replies = quarzo::test::takeReplies(in);
                status = replies.empty() ? 0 : replies.front().status;
            }
        }
        close(fd);
        if (status == 200) {
            latencies.push_back(millisecondsSince(started));
        } else {
            ++failures;
        }
        // Paced from the start of the probe: with an interval of 10 ms, one that took 4 ms is
        // followed by a pause of 6, and one that took 15 by none.
        const auto next = started + std::chrono::milliseconds(o.intervalMs);
        while (Clock::now() < next) {
            ::poll(nullptr, 0,
                   static_cast<int>(std::max<long>(
                       1, std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now())
                              .count())));
        }
    }
    std::sort(latencies.begin(), latencies.end());
    // The value at index q * size of the sorted latencies: of 10, p50 is index 5 and p99 index 9,
    // the largest. The minimum keeps the index inside the vector; -1 stands for no successful
    // probe.
    auto at = [&](double q) {
        return latencies.empty()
                   ? -1.0
                   : latencies[std::min(latencies.size() - 1,
                                        static_cast<std::size_t>(q * latencies.size()))];
    };
    char line[256];
    std::snprintf(line, sizeof line, "probe ok=%zu failed=%d p50_ms=%.2f p99_ms=%.2f max_ms=%.2f",
                  latencies.size(), failures, at(0.5), at(0.99),
                  latencies.empty() ? -1.0 : latencies.back());
    say(line);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    // Has to come before the modes, as they open their sockets at once. Probe mode goes by the
    // default of `connections` here, though it holds one socket at a time.
    raiseFileLimit(options.connections);
    if (options.mode == "slow") {
        return runSlow(options);
    }
    if (options.mode == "idle") {
        return runIdle(options);
    }
    return runProbe(options);
}
