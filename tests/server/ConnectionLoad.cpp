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
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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
    if (o.port <= 0 || (o.mode != "slow" && o.mode != "idle" && o.mode != "probe")) {
        std::fprintf(stderr,
                     "usage: quarzo_connection_load --mode slow|idle|probe --port PORT "
                     "[--connections N --addresses A --seconds S ...]\n");
        std::exit(2);
    }
    return o;
}

void say(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 127.1.0.1, 127.1.0.2, ...: away from 127.0.0.1, where the tests' own probes come from.
in_addr sourceAddress(int index) {
    in_addr address{};
    address.s_addr = htonl((127u << 24) | (1u << 16) | static_cast<unsigned>(index + 1));
    return address;
}

int connectFrom(in_addr source, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    const int on = 1;
    // The port is picked at connect time, per destination, so 10,000 connections do not use up
    // the ephemeral ports that bind() alone would reserve.
    setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr = source;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    return fd;
}

// One whole reply at the front of `in`: its status, and `in` loses it. 0: not whole yet.
int takeReply(std::string& in) {
    const std::size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos || in.rfind("HTTP/1.", 0) != 0) {
        return 0;
    }
    std::size_t length = 0;
    const std::string head = in.substr(0, end);
    for (std::size_t at = head.find("\r\n"); at != std::string::npos;
         at = head.find("\r\n", at + 2)) {
        if (strncasecmp(head.c_str() + at + 2, "Content-Length:", 15) == 0) {
            length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
        }
    }
    if (in.size() < end + 4 + length) {
        return 0;
    }
    const int status = std::atoi(in.c_str() + 9);
    in.erase(0, end + 4 + length);
    return status;
}

struct Connection {
    int fd = -1;
    bool connected = false;
    bool closed = false;
    Clock::time_point started;
    std::string in;
    int replies = 0;
    int lastStatus = 0;
    double firstReplyMs = -1;
};

class Load {
  public:
    explicit Load(const Options& options) : _o(options), _epoll(epoll_create1(EPOLL_CLOEXEC)) {
        _connections.resize(static_cast<std::size_t>(options.connections));
    }

    // Connects every connection, a batch at a time; `onConnected` runs as each one connects.
    template <class OnConnected>
    void connectAll(Clock::time_point giveUp, OnConnected onConnected) {
        int next = 0;
        int inFlight = 0;
        while ((next < _o.connections || inFlight > 0) && Clock::now() < giveUp && !stdinClosed()) {
            while (next < _o.connections && inFlight < _o.connectBatch) {
                Connection& c = _connections[static_cast<std::size_t>(next)];
                c.fd = connectFrom(sourceAddress(next % _o.addresses), _o.port);
                c.started = Clock::now();
                if (c.fd < 0) {
                    c.closed = true;
                    ++_failedConnects;
                } else {
                    epoll_event event{};
                    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP;
                    event.data.u32 = static_cast<std::uint32_t>(next);
                    epoll_ctl(_epoll, EPOLL_CTL_ADD, c.fd, &event);
                    ++inFlight;
                }
                ++next;
            }
            poll(100, [&](Connection& c, std::uint32_t events) {
                if (!c.connected && !c.closed && (events & EPOLLOUT)) {
                    int error = 0;
                    socklen_t size = sizeof error;
                    getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &size);
                    --inFlight;
                    if (error != 0) {
                        markClosed(c);
                        ++_failedConnects;
                        return;
                    }
                    c.connected = true;
                    epoll_event event{};
                    event.events = EPOLLIN | EPOLLRDHUP;
                    event.data.u32 = static_cast<std::uint32_t>(&c - _connections.data());
                    epoll_ctl(_epoll, EPOLL_CTL_MOD, c.fd, &event);
                    onConnected(c);
                }
            });
        }
    }

    // Waits up to `ms` for events; reads what came; `extra` sees each event first.
    template <class Extra>
    void poll(int ms, Extra extra) {
        epoll_event events[256];
        const int n = epoll_wait(_epoll, events, 256, ms);
        for (int i = 0; i < n; ++i) {
            Connection& c = _connections[events[i].data.u32];
            extra(c, events[i].events);
            if (c.closed || !c.connected) {
                continue;
            }
            if (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
                readFrom(c);
            }
        }
    }

    void poll(int ms) {
        poll(ms, [](Connection&, std::uint32_t) {});
    }

    void send(Connection& c, const std::string& text) {
        if (c.closed || !c.connected) {
            return;
        }
        if (::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(text.size())) {
            markClosed(c);
        }
    }

    bool stdinClosed() {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, 0) > 0) {
            char buffer[256];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                return true;
            }
            _stdin.append(buffer, static_cast<std::size_t>(n));
        }
        return false;
    }

    bool stdinSaid(const std::string& word) {
        const std::size_t at = _stdin.find(word + "\n");
        if (at == std::string::npos) {
            return false;
        }
        _stdin.erase(0, at + word.size() + 1);
        return true;
    }

    std::vector<Connection>& connections() { return _connections; }
    int failedConnects() const { return _failedConnects; }

  private:
    void readFrom(Connection& c) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                c.in.append(buffer, static_cast<std::size_t>(n));
                while (const int status = takeReply(c.in)) {
                    if (c.replies++ == 0) {
                        c.firstReplyMs = millisecondsSince(c.started);
                    }
                    c.lastStatus = status;
                }
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                markClosed(c);
            }
            return;
        }
    }

    void markClosed(Connection& c) {
        if (!c.closed) {
            c.closed = true;
            epoll_ctl(_epoll, EPOLL_CTL_DEL, c.fd, nullptr);
            close(c.fd);
        }
    }

    const Options& _o;
    int _epoll;
    std::vector<Connection> _connections;
    int _failedConnects = 0;
    std::string _stdin;
};

void raiseFileLimit(int needed) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < static_cast<rlim_t>(needed) + 32) {
        say("file_limit=" + std::to_string(limit.rlim_cur) +
            " too_low_for=" + std::to_string(needed));
    }
}

std::string statusCounts(const std::vector<Connection>& connections) {
    std::map<int, int> counts;
    for (const Connection& c : connections) {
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

int runSlow(const Options& o) {
    Load load(o);
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(static_cast<int>(o.seconds * 1000));
    const std::string requestLine = "GET " + o.path + " HTTP/1.1\r\nHost: load\r\n";
    load.connectAll(end, [&](Connection& c) { load.send(c, requestLine); });
    int connected = 0;
    for (const Connection& c : load.connections()) {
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
            for (Connection& c : load.connections()) {
                if (c.replies == 0) {
                    load.send(c, header);
                }
            }
            nextLine += std::chrono::milliseconds(o.lineIntervalMs);
        }
        const auto wait = std::min(nextLine, end) - Clock::now();
        load.poll(static_cast<int>(std::max<long>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(wait).count())));
    }
    int open = 0;
    int replied = 0;
    int closedSilently = 0;
    double firstReplyMin = 1e18;
    double firstReplyMax = 0;
    for (const Connection& c : load.connections()) {
        if (!c.connected) {
            continue;
        }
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
void awaitReplies(Load& load, int replies, Clock::time_point giveUp) {
    while (Clock::now() < giveUp && !load.stdinClosed()) {
        bool waiting = false;
        for (const Connection& c : load.connections()) {
            waiting = waiting || (c.connected && !c.closed && c.replies < replies);
        }
        if (!waiting) {
            return;
        }
        load.poll(50);
    }
}

std::string countsLine(Load& load, int replies) {
    int ok = 0;
    int closed = 0;
    int refused = 0;
    for (const Connection& c : load.connections()) {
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

int runIdle(const Options& o) {
    Load load(o);
    const auto start = Clock::now();
    const auto giveUp = start + std::chrono::milliseconds(static_cast<int>(o.seconds * 1000));
    const std::string request = "GET " + o.path + " HTTP/1.1\r\nHost: load\r\n\r\n";
    load.connectAll(giveUp, [&](Connection& c) { load.send(c, request); });
    awaitReplies(load, 1, giveUp);
    say("held " + countsLine(load, 1) +
        " ms=" + std::to_string(static_cast<long>(millisecondsSince(start))));
    const auto holdEnd =
        Clock::now() + std::chrono::milliseconds(static_cast<int>(o.holdSeconds * 1000));
    while (Clock::now() < holdEnd && !load.stdinClosed()) {
        if (load.stdinSaid("again")) {
            const auto again = Clock::now();
            for (Connection& c : load.connections()) {
                load.send(c, request);
            }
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
        timeval timeout{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(o.port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string in;
        int status = 0;
        if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) > 0) {
            char buffer[4096];
            while (status == 0) {
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                in.append(buffer, static_cast<std::size_t>(n));
                status = takeReply(in);
            }
        }
        close(fd);
        if (status == 200) {
            latencies.push_back(millisecondsSince(started));
        } else {
            ++failures;
        }
        const auto next = started + std::chrono::milliseconds(o.intervalMs);
        while (Clock::now() < next) {
            ::poll(nullptr, 0,
                   static_cast<int>(std::max<long>(
                       1, std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now())
                              .count())));
        }
    }
    std::sort(latencies.begin(), latencies.end());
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
    raiseFileLimit(options.connections);
    if (options.mode == "slow") {
        return runSlow(options);
    }
    if (options.mode == "idle") {
        return runIdle(options);
    }
    return runProbe(options);
}
