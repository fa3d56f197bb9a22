// A closed-loop load of the game protocol: CONNECTIONS clients, each a thread with one keep-alive
// connection to every server given, sending the mix of requests that players send (logins, user
// queries, snapshots, the clock, leaderboards, game and ledger uploads) for a fixed time, its
// requests going round-robin over the servers. A share of uploads is sent a second time to the
// next server, as the game resends a row whose reply it lost; the reply must carry the same id.
//
//   quarzo_mixed_load --ports 18001,18002,18003 --connections 64 --seconds 60
//
// Prints per path: requests, requests per second, p50, p99 and errors; then the rows the uploads
// created (distinct ids), which the caller checks against the database.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "common/DateTime.h"
#include "common/PercentEncoding.h"
#include "engine/platform/Sha1.h"

namespace {

using Clock = std::chrono::steady_clock;

// The values index PATH_NAMES, WEIGHTS and the arrays in Tally, so a new path must be added to all
// of them in the same position; PATHS stays last because it is the count.
enum Path { LOGIN, QUERYUSER, SNAPSHOT, TIME, QUERYRANK, REPORT_LEVEL, REPORT_BOOKING, PATHS };
constexpr std::array<const char*, PATHS> PATH_NAMES = {
    "login", "queryuser", "snapshot", "time", "queryrank", "report_level", "report_booking"};
// Requests per 100 in one player's session of about three games: a login and a user query, a
// snapshot at start and after a purchase, the clock every 30 s over some five minutes, a
// leaderboard opened a few times (level and period switches), one game row and one or two
// ledger rows per game.
constexpr std::array<int, PATHS> WEIGHTS = {4, 4, 8, 42, 12, 13, 17};
// Compared with percent(), which gives 0 to 99: draws 0 to 4 resend, so about 5 in 100 accepted
// uploads go out twice.
constexpr int RETRY_PERCENT = 5;
// Applies to LOGIN picks alone. With a login weight of 4, about 0.8 requests in 100 create a
// player; the other logins repeat a known one.
constexpr int NEW_PLAYER_PERCENT = 20;

// The defaults hold for options left off the command line. Ports have none, and main refuses to
// start with an empty list.
struct Options {
    std::vector<int> ports;
    int connections = 64;
    double seconds = 60;
    unsigned seed = 1;
};

// One simulated player. It starts with a device name only; login() fills in the ids the server
// answers with.
struct Player {
    // 0 until a login succeeds, which lets login() accept whatever positive uid the first reply
    // carries.
    std::int64_t uid = 0;
    std::int64_t did = 0;
    std::string device;
    // Sent as the id of the next ledger row and then raised, so a player's rows stay distinct
    // though they share one time.
    std::int64_t nextLocalId = 1;
    // The running balance: bookingTarget() raises it before each ledger row, and snapshot()
    // reports it.
    std::int64_t coins = 100;
};

// The results of one client. Each thread writes to its own Tally without a lock, and main merges
// them after joining the threads.
struct Tally {
    std::array<std::vector<std::uint32_t>, PATHS> micros;  // latency of each answered request
    std::array<std::int64_t, PATHS> errors{};
    std::int64_t retries = 0;
    // Each mismatch is also counted in errors, through Client::fail().
    std::int64_t retryMismatches = 0;
    // Sets, so a resent upload answered with the same id still counts as one row.
    std::set<std::int64_t> gameIds;
    std::set<std::int64_t> bookingIds;
    std::string firstError;
};

// One keep-alive socket to a port on the loopback address, connected by the first exchange() and
// again whenever it has been closed. It owns the descriptor, hence no copying: two owners would
// close it twice.
class Connection {
  public:
    explicit Connection(int port) : _port(port) {}
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Sends one request and reads its reply; status 0 when the connection failed.
    int exchange(const std::string& request, std::string& body) {
        // At most two attempts. The second is for a connection that had already answered and was
        // then dropped; a failure on a fresh connection is reported at once.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (_fd < 0 && !open()) {
                return 0;
            }
            if (sendAll(request) && readReply(body)) {
                return _status;
            }
            // The server closed a kept-alive connection (after its 1,000th request): reconnect.
            close();
            // _replies survives close() and is reset by open(), so it still describes the dropped
            // connection. After 1,000 replies and a drop it reads 1000 and the request goes out
            // again; if the new connection fails too, the second attempt ends with 0.
            if (attempt == 0 && _replies > 0) {
                continue;
            }
            return 0;
        }
        return 0;
    }

  private:
    bool open() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // On failure close() puts _fd back to -1, so the next exchange() tries to connect again.
        if (::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close();
            return false;
        }
        // Without TCP_NODELAY the kernel may hold back a small segment until earlier data is
        // acknowledged, and that wait would be measured as server latency.
        const int one = 1;
        ::setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        _replies = 0;
        // Bytes left from the previous connection would otherwise be parsed as the start of the
        // next reply.
        _in.clear();
        return true;
    }
    // May be called repeatedly: -1 marks a closed socket. _replies is left alone because
    // exchange() reads it afterwards.
    void close() {
        if (_fd >= 0) {
            ::close(_fd);
        }
        _fd = -1;
    }
    bool sendAll(const std::string& text) {
        std::size_t sent = 0;
        // send() may accept only part of the text, so the loop continues from the first byte not
        // yet taken.
        while (sent < text.size()) {
            // MSG_NOSIGNAL turns a write to a connection the server has closed into an error
            // return; otherwise SIGPIPE would end the whole process.
            const ssize_t n = ::send(_fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Appends whatever has arrived, which may be part of a reply. False means that the peer closed
    // the connection (0) or that recv() failed (negative).
    bool fill() {
        char buffer[16384];
        const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        _in.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    // Reads up to the blank line, takes the body length from the headers, then reads until the
    // body is complete. A reply without Content-Length is taken to have an empty body.
    bool readReply(std::string& body) {
        std::size_t headerEnd;
        while ((headerEnd = _in.find("\r\n\r\n")) == std::string::npos) {
            if (!fill()) {
                return false;
            }
        }
        // "HTTP/1.1 " is nine characters long, so the status code starts at offset 9.
        _status = std::atoi(_in.c_str() + 9);  // "HTTP/1.1 200 OK"
        std::size_t length = 0;
        const std::string head = _in.substr(0, headerEnd);
        std::string lower = head;
        // Header names are case-insensitive. Lowering keeps the length, so an offset found in the
        // copy also fits head; "content-length:" is 15 characters, which leads to the number.
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        const std::size_t field = lower.find("content-length:");
        if (field != std::string::npos) {
            length = std::strtoul(head.c_str() + field + 15, nullptr, 10);
        }
        const bool closing = lower.find("connection: close") != std::string::npos;
        while (_in.size() < headerEnd + 4 + length) {
            if (!fill()) {
                return false;
            }
        }
        body = _in.substr(headerEnd + 4, length);
        // Removes exactly this reply, headers and blank line included, so that the next search
        // starts at the next status line.
        _in.erase(0, headerEnd + 4 + length);
        ++_replies;
        // The body is already copied out, so the socket can go now; the next exchange() finds _fd
        // at -1 and reconnects without spending an attempt on a dead connection.
        if (closing) {
            close();
        }
        return true;
    }

    int _port;
    int _fd = -1;
    int _status = 0;
    // Replies read since the last successful open().
    int _replies = 0;
    // Received bytes not yet consumed by readReply().
    std::string _in;
};

// A text search rather than a parser: it takes the first "key": in the body and reads the digits
// after it. For ret the number starts 3 + 3 characters after the match, the extra three being two
// quotes and the colon. -1 when the key is absent, as in the empty body of a failed exchange.
std::int64_t jsonInteger(const std::string& body, const std::string& key) {
    const std::size_t at = body.find("\"" + key + "\":");
    return at == std::string::npos ? -1
                                   : std::strtoll(body.c_str() + at + key.size() + 3, nullptr, 10);
}

// Needs no Connection header, since HTTP/1.1 keeps the connection open by default. The target must
// already be percent-encoded.
std::string get(const std::string& target) {
    return "GET /quarzo" + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// One simulated client, used by a single thread: it draws paths by weight, builds the requests for
// its current player and records the outcome in the Tally it was given, which must outlive it.
class Client {
  public:
    Client(const Options& options, int index, Tally& tally)
        : _tally(tally),
          _random(options.seed * 7919u + static_cast<unsigned>(index)),
          _index(index) {
        for (const int port : options.ports) {
            _servers.push_back(std::make_unique<Connection>(port));
        }
    }

    // The time is checked between requests, so the last one may finish after the deadline.
    // newPlayer() must come first, because player() needs an entry in _players.
    void run(Clock::time_point until) {
        newPlayer();
        std::discrete_distribution<int> pick(WEIGHTS.begin(), WEIGHTS.end());
        while (Clock::now() < until) {
            const auto path = static_cast<Path>(pick(_random));
            switch (path) {
                case LOGIN:
                    if (percent() < NEW_PLAYER_PERCENT) {
                        newPlayer();
                    } else {
                        login(player(), LOGIN);
                    }
                    break;
                case QUERYUSER:
                    expectOk(QUERYUSER, get("/queryuser?uid=" + std::to_string(player().uid)));
                    break;
                case SNAPSHOT:
                    snapshot();
                    break;
                case TIME:
                    expectOk(TIME, get("/time?uid=" + std::to_string(player().uid)));
                    break;
                case QUERYRANK: {
                    static constexpr int DAYS[] = {1, 7, 30};
                    expectOk(QUERYRANK, get(fmt::format("/queryrank?uid={}&ver=0.1.0&l={}&day={}",
                                                        player().uid, 9901 + percent() % 2,
                                                        DAYS[percent() % 3])));
                    break;
                }
                case REPORT_LEVEL:
                    upload(REPORT_LEVEL, gameTarget(), _tally.gameIds);
                    break;
                case REPORT_BOOKING:
                    upload(REPORT_BOOKING, bookingTarget(), _tally.bookingIds);
                    break;
                // Never drawn, as the distribution yields indexes 0 to PATHS - 1; it completes the
                // switch over the enum.
                case PATHS:
                    break;
            }
        }
    }

  private:
    int percent() { return static_cast<int>(_random() % 100); }
    // The reference points into a vector that newPlayer() may grow, so it must not be kept across
    // that call.
    Player& player() { return _players[_current]; }

    // One request to the next server in turn; its latency is tallied when it was answered.
    int send(Path path, const std::string& request, std::string& body, std::size_t server) {
        // The measured time includes any connecting, and the second attempt when exchange() needs
        // one.
        const auto start = Clock::now();
        const int status = _servers[server % _servers.size()]->exchange(request, body);
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        if (status != 0) {
            _tally.micros[path].push_back(static_cast<std::uint32_t>(micros));
        }
        return status;
    }
    int send(Path path, const std::string& request, std::string& body) {
        return send(path, request, body, _turn++);
    }
    // Counts every failure but keeps the text of the first one only.
    void fail(Path path, const std::string& what) {
        ++_tally.errors[path];
        if (_tally.firstError.empty()) {
            _tally.firstError = std::string(PATH_NAMES[path]) + ": " + what;
        }
    }
    // Success takes both HTTP 200 and "ret":0 in the body, since the game's own result travels
    // apart from the HTTP status.
    bool expectOk(Path path, const std::string& request) {
        std::string body;
        const int status = send(path, request, body);
        if (status != 200 || jsonInteger(body, "ret") != 0) {
            fail(path, fmt::format("status {} {}", status, body));
            return false;
        }
        return true;
    }

    void login(Player& p, Path path) {
        std::string body;
        const int status =
            send(path,
                 get(fmt::format("/login?uid={}&ver=0.1.0&did={}&model=load&width=720"
                                 "&height=1280",
                                 p.uid, p.device)),
                 body);
        const std::int64_t uid = jsonInteger(body, "uid");
        // A known player must get the same uid back; another one counts as an error and leaves the
        // player unchanged.
        if (status != 200 || jsonInteger(body, "ret") != 0 || uid <= 0 ||
            (p.uid != 0 && uid != p.uid)) {
            fail(path, fmt::format("status {} {}", status, body));
            return;
        }
        p.uid = uid;
        p.did = jsonInteger(body, "did");
    }
    void newPlayer() {
        Player p;
        // Client index, player count and a random draw together keep device names apart between
        // the clients of a run.
        p.device = fmt::format("load-{}-{}-{}", _index, _players.size(), _random());
        login(p, LOGIN);
        // Only a player the server has given a uid joins the pool that later requests draw from.
        if (p.uid > 0) {
            _players.push_back(p);
        }
        if (_players.empty()) {
            // Nothing else can be sent without a player; the error is counted.
            _players.push_back(p);
        }
        // Later requests come from any of this client's players, as devices come and go.
        _current = static_cast<std::size_t>(_random() % _players.size());
    }
    void snapshot() {
        const Player& p = player();
        const std::string form =
            fmt::format("gem=0&charge_gem=0&coin={}&uname={}&avatar={}&dress={}", p.coins,
                        quarzo::percentEncode("load " + std::to_string(p.uid)), 1 + p.uid % 20,
                        quarzo::percentEncode("{\"1\":[1,4],\"2\":[1]}"));
        // Content-Length counts the form after percent-encoding, which is what goes over the wire.
        expectOk(SNAPSHOT,
                 fmt::format("POST /quarzo/snapshot?uid={} HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n"
                             "Content-Length: {}\r\n\r\n{}",
                             p.uid, form.size(), form));
    }
    std::string gameTarget() {
        Player& p = player();
        // Each game of a player ends at a second of its own, so each is a new row.
        const auto end = _start - quarzo::TimeSpan::fromSeconds(++_games);
        const auto begin = end - quarzo::TimeSpan::fromSeconds(60);
        const int goal = 5 + percent() % 30;
        // Between two and three points a goal: with goal 10 the score lies between 20 and 30.
        const int score = 2 * goal + percent() % (goal + 1);
        const std::string b = quarzo::percentEncode(begin.format());
        const std::string e = quarzo::percentEncode(end.format());
        return get(fmt::format(
            "/report_level?uid={}&level={}&pass=1&score={}&boosters=&inter_ad=1"
            "&shoot={}&goal={}&remain=0&revive_num=0&revive_ad=0&revive_gem=0"
            "&revive_cant=0&starttimelocal={}&endtimelocal={}&starttime={}"
            "&endtime={}&ver=0.1.0",
            p.uid, 9901 + percent() % 2, score, goal + percent() % 10, goal, b, e, b, e));
    }
    std::string bookingTarget() {
        Player& p = player();
        const int delta = 10 + percent();
        // Raised before the row is built, because the row and its checksum carry the balance after
        // the change: a first delta of 10 gives the result 110 and the text
        // SINGLE_ARCADE_COIN_10_110.
        p.coins += delta;
        const std::string sum =
            engine::sha1Hex(fmt::format("SINGLE_ARCADE_COIN_{}_{}", delta, p.coins), true);
        const std::string t = quarzo::percentEncode(_start.format());
        return get(
            fmt::format("/report_booking?uid={}&did={}&id={}&event=1&type=2&delta={}"
                        "&result={}&note=&time={}&timelocal={}&sum={}&ver=0.1.0",
                        p.uid, p.did, p.nextLocalId++, delta, p.coins, t, t, sum));
    }
    // Sends a row, records the id the server gave it and sometimes sends the identical request
    // again, expecting the same id.
    void upload(Path path, const std::string& request, std::set<std::int64_t>& ids) {
        std::string body;
        // The turn is taken here rather than in send() so that the resend can name the server
        // after it. With three servers, turn 5 goes to server 2 and its resend to 6 % 3 = 0; with
        // a single port both reach the same one.
        const std::size_t server = _turn++;
        const int status = send(path, request, body, server);
        const std::int64_t id = jsonInteger(body, "id_in_server");
        if (status != 200 || id <= 0) {
            fail(path, fmt::format("status {} {}", status, body));
            return;
        }
        ids.insert(id);
        if (percent() < RETRY_PERCENT) {
            // The resend goes to the next server, as a balancer would send it.
            ++_tally.retries;
            std::string again;
            const int retryStatus = send(path, request, again, server + 1);
            if (retryStatus != 200 || jsonInteger(again, "id_in_server") != id) {
                ++_tally.retryMismatches;
                fail(path,
                     fmt::format("retry: status {} {} (first id {})", retryStatus, again, id));
            }
        }
    }

    Tally& _tally;
    std::mt19937_64 _random;
    int _index;
    std::vector<std::unique_ptr<Connection>> _servers;
    std::size_t _turn = 0;
    std::vector<Player> _players;
    std::size_t _current = 0;
    std::int64_t _games = 0;
    // Fixed when the client is made: game end times count back from it, one second per game, and
    // ledger rows carry it unchanged.
    const quarzo::DateTime _start = quarzo::DateTime::utcNow() - quarzo::TimeSpan::fromSeconds(5);
};

// atoi() stops at the comma, and the search then moves past it: "18001,18002" is read at offsets 0
// and 6. A trailing comma adds no port.
std::vector<int> parsePorts(const std::string& text) {
    std::vector<int> ports;
    std::size_t at = 0;
    while (at < text.size()) {
        ports.push_back(std::atoi(text.c_str() + at));
        const std::size_t comma = text.find(',', at);
        at = comma == std::string::npos ? text.size() : comma + 1;
    }
    return ports;
}

double percentile(std::vector<std::uint32_t>& values, double p) {
    if (values.empty()) {
        return 0;
    }
    const auto rank = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                     values.end());
    return values[rank] / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Options come in pairs of name and value; a last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--ports") {
            options.ports = parsePorts(value);
        } else if (key == "--connections") {
            options.connections = std::atoi(value.c_str());
        } else if (key == "--seconds") {
            options.seconds = std::atof(value.c_str());
        } else if (key == "--seed") {
            options.seed = static_cast<unsigned>(std::atoi(value.c_str()));
        } else {
            std::fprintf(stderr, "unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (options.ports.empty() || options.connections < 1) {
        std::fprintf(stderr,
                     "usage: quarzo_mixed_load --ports P[,P...] [--connections N] [--seconds S] "
                     "[--seed N]\n");
        return 2;
    }

    // Sized before the threads start and never resized, so each client's reference to its Tally
    // stays valid.
    std::vector<Tally> tallies(static_cast<std::size_t>(options.connections));
    const auto start = Clock::now();
    const auto until = start + std::chrono::milliseconds(static_cast<int>(options.seconds * 1000));
    std::vector<std::thread> threads;
    for (int i = 0; i < options.connections; ++i) {
        threads.emplace_back([&, i] { Client(options, i, tallies[i]).run(until); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Taken after the joins, so the rates also cover requests that ran past the deadline.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    Tally all;
    for (auto& tally : tallies) {
        for (int p = 0; p < PATHS; ++p) {
            all.micros[p].insert(all.micros[p].end(), tally.micros[p].begin(),
                                 tally.micros[p].end());
            all.errors[p] += tally.errors[p];
        }
        all.retries += tally.retries;
        all.retryMismatches += tally.retryMismatches;
        // A union across clients: an id handed to two of them counts as one row.
        all.gameIds.insert(tally.gameIds.begin(), tally.gameIds.end());
        all.bookingIds.insert(tally.bookingIds.begin(), tally.bookingIds.end());
        if (all.firstError.empty()) {
            all.firstError = tally.firstError;
        }
    }
    std::printf("%-16s %10s %10s %9s %9s %7s\n", "path", "requests", "req/s", "p50 ms", "p99 ms",
                "errors");
    std::int64_t requests = 0;
    std::int64_t errors = 0;
    // Percentiles of the separate paths cannot be combined into a total, so the raw latencies are
    // gathered again.
    std::vector<std::uint32_t> every;
    for (int p = 0; p < PATHS; ++p) {
        auto& values = all.micros[p];
        // Counts answered requests, resends included. One that got no reply appears under errors
        // alone, while one answered with a wrong result appears in both.
        requests += static_cast<std::int64_t>(values.size());
        errors += all.errors[p];
        every.insert(every.end(), values.begin(), values.end());
        const double rate = static_cast<double>(values.size()) / elapsed;
        const double p50 = percentile(values, 0.50);
        const double p99 = percentile(values, 0.99);
        std::printf("%-16s %10zu %10.0f %9.2f %9.2f %7lld\n", PATH_NAMES[p], values.size(), rate,
                    p50, p99, static_cast<long long>(all.errors[p]));
    }
    const double p50 = percentile(every, 0.50);
    const double p99 = percentile(every, 0.99);
    std::printf("%-16s %10lld %10.0f %9.2f %9.2f %7lld\n", "all", static_cast<long long>(requests),
                static_cast<double>(requests) / elapsed, p50, p99, static_cast<long long>(errors));
    std::printf(
        "new game rows %zu, new ledger rows %zu (%.0f rows/s); %lld uploads resent to "
        "another server, %lld answered with another id\n",
        all.gameIds.size(), all.bookingIds.size(),
        static_cast<double>(all.gameIds.size() + all.bookingIds.size()) / elapsed,
        static_cast<long long>(all.retries), static_cast<long long>(all.retryMismatches));
    if (!all.firstError.empty()) {
        std::printf("first error: %s\n", all.firstError.c_str());
    }
    // 1 when any request failed or a resend came back with another id; 2 is kept for bad
    // arguments.
    return errors == 0 ? 0 : 1;
}
