/*
 * Gives the server tests throwaway databases, servers inside the test process and ready-made
 * requests. A TestDatabase supplies a location, a Storage is opened on it, and a TestServer serves
 * that Storage on a loopback port from its own thread. Requests go through the server's client,
 * and each result comes back as a Reply with status, body and parsed JSON. The objects must go in
 * reverse order: server, storage, database. The parameter builders make consistent uploads, which
 * tests then bend with with() and without().
 */
#include "ServerHarness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <fmt/format.h>
#ifdef QUARZO_WITH_POSTGRESQL
#include <pqxx/pqxx>
#endif

#include "common/DateTime.h"
#include "common/PercentEncoding.h"
#include "engine/platform/Sha1.h"

namespace quarzo::test {
namespace {

#ifdef QUARZO_WITH_POSTGRESQL
// A missing file gives an empty line, which create() takes to mean that there is no url or no
// recorded reason.
std::string readFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}
#endif

// The process id keeps parallel test processes apart, the counter keeps calls within one process
// apart, and the random part helps when a process id comes round again. A result such as
// 4711_0_52318 fits both a directory name and an SQL identifier.
std::string uniqueSuffix() {
    static std::atomic<int> counter{0};
    std::random_device random;
    return fmt::format("{}_{}_{}", getpid(), counter++, random() % 100000);
}

}  // namespace

// Returns null and fills skipReason when the backend cannot be used. A name other than "sqlite" is
// taken as PostgreSQL. For SQLite just the directory is made; the database file appears when
// something opens or copies it.
std::unique_ptr<TestDatabase> TestDatabase::create(const std::string& backend,
                                                   std::string& skipReason) {
    auto db = std::unique_ptr<TestDatabase>(new TestDatabase());
    if (backend == "sqlite") {
        const auto dir = std::filesystem::temp_directory_path() / ("quarzo-test-" + uniqueSuffix());
        std::filesystem::create_directories(dir);
        db->_cleanupPath = dir.string();
        db->_location = (dir / "server.db").string();
        return db;
    }
#ifndef QUARZO_WITH_POSTGRESQL
    skipReason = "this build has no PostgreSQL (QUARZO_WITH_POSTGRESQL=OFF)";
    return nullptr;
#else
    const char* state = std::getenv("QUARZO_TEST_PG_STATE");
    if (state == nullptr) {
        skipReason = "PostgreSQL cases need the test cluster: run them through ctest";
        return nullptr;
    }
    // The state directory holds either a url, when the cluster is up, or a reason why it is not.
    const std::string url = readFirstLine(std::filesystem::path(state) / "url");
    if (url.empty()) {
        const std::string why = readFirstLine(std::filesystem::path(state) / "skip-reason");
        skipReason = "PostgreSQL unavailable: " + (why.empty() ? "the cluster did not start" : why);
        return nullptr;
    }
    db->_adminUrl = url;
    // The letter in front is needed because an unquoted SQL identifier cannot begin with a digit.
    db->_schema = "t_" + uniqueSuffix();
    pqxx::connection admin(url);
    pqxx::nontransaction work(admin);
    work.exec("CREATE SCHEMA " + db->_schema);
    // Puts the schema into the url itself, so whoever connects with it gets that search path. %3D
    // is an encoded equals sign, and the option follows "?" or, if the url already has a query,
    // "&".
    db->_location = url + (url.find('?') == std::string::npos ? "?" : "&") +
                    "options=-csearch_path%3D" + db->_schema;
    return db;
#endif
}

// Removes just what create() recorded, so an object without a directory or schema does nothing.
// Errors are swallowed because an exception must not leave a destructor. IF EXISTS covers a CREATE
// SCHEMA that failed after the name was set.
TestDatabase::~TestDatabase() {
    std::error_code ignored;
    if (!_cleanupPath.empty()) {
        std::filesystem::remove_all(_cleanupPath, ignored);
    }
#ifdef QUARZO_WITH_POSTGRESQL
    if (!_schema.empty()) {
        try {
            pqxx::connection admin(_adminUrl);
            pqxx::nontransaction work(admin);
            work.exec("DROP SCHEMA IF EXISTS " + _schema + " CASCADE");
        } catch (const std::exception&) {
            // The cluster goes away with the fixture anyway.
        }
    }
#endif
}

TestServer::TestServer(Storage& storage, ServiceSettings service, HttpSettings http) {
    http.bind = "127.0.0.1";
    // Port 0 lets the system choose a free port, so servers can run side by side. bind() returns
    // the port chosen, and it has to come before the client is made.
    http.port = 0;
    http.accessLog = false;
    if (http.threads == 0) {
        http.threads = 4;
    }
    // Copied here because http is moved into the server two lines further down.
    _prefix = http.prefix;
    _service = std::make_unique<GameService>(storage, std::move(service));
    _server = std::make_unique<HttpServer>(*_service, std::move(http));
    _port = _server->bind();
    _thread = std::thread([this] { _server->run(); });
    _client = std::make_unique<httplib::Client>("127.0.0.1", _port);
    // encodeParams has already escaped the target. Encoding it again would turn %20 into %2520.
    _client->set_url_encode(false);
    _client->set_connection_timeout(5);
    _client->set_read_timeout(10);
}

TestServer::~TestServer() {
    stop();
}

// Does its work once: after the join the thread is no longer joinable, so the destructor may call
// it again. The client is gone afterwards, so no request may follow.
void TestServer::stop() {
    if (_thread.joinable()) {
        _client.reset();
        _server->stop();
        _thread.join();
    }
}

std::string encodeParams(const Params& params) {
    std::string text;
    for (const auto& [key, value] : params) {
        if (!text.empty()) {
            text += '&';
        }
        text += percentEncode(key) + "=" + percentEncode(value);
    }
    return text;
}

namespace {

Reply toReply(const httplib::Result& result) {
    Reply reply;
    if (!result) {
        return reply;
    }
    reply.status = result->status;
    reply.body = result->body;
    // Parsing with exceptions off turns a body that is not JSON into a discarded value, so tests
    // can still look at its status and text. With no response at all, the default Reply is
    // returned above.
    reply.json = nlohmann::json::parse(result->body, nullptr, false);
    return reply;
}

}  // namespace

Reply TestServer::get(const std::string& path, const Params& params) const {
    return getRaw(_prefix + path + "?" + encodeParams(params));
}

// Sends the target exactly as given, without adding the prefix or escaping anything.
Reply TestServer::getRaw(const std::string& target) const {
    return toReply(_client->Get(target.c_str()));
}

Reply TestServer::post(const std::string& path, const Params& query, const Params& form) const {
    const std::string target = _prefix + path + "?" + encodeParams(query);
    return toReply(
        _client->Post(target.c_str(), encodeParams(form), "application/x-www-form-urlencoded"));
}

// Sends the bytes as they are, so a test can send requests that a proper HTTP client would not
// produce. Returns the status code, or 0 when there is no connection or no status line.
int sendRawRequest(int port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return 0;
    }
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int status = 0;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The server may close the connection before it has read everything; without MSG_NOSIGNAL
        // that could end the test process with SIGPIPE.
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        // Closing just the sending side tells the server that no more is coming, while the reply
        // can still be read.
        shutdown(fd, SHUT_WR);
        std::string head;
        char buffer[512];
        while (head.find("\r\n") == std::string::npos) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            head.append(buffer, static_cast<std::size_t>(n));
        }
        // "HTTP/1.1 400 Bad Request"
        if (head.rfind("HTTP/1.", 0) == 0 && head.size() >= 12) {
            // "HTTP/1.1 " is nine characters, so the code sits at positions 9 to 11, which is why
            // at least 12 are required. atoi stops at the space after 400.
            status = std::atoi(head.c_str() + 9);
        }
    }
    close(fd);
    return status;
}

// Logs in with uid 0 and returns the uid and device id that the server assigned. A failed login
// gives zeros, as does a missing field.
std::pair<std::int64_t, std::int64_t> loginNewPlayer(const TestServer& server,
                                                     const std::string& device) {
    const Reply reply = server.get("/login", {{"uid", "0"},
                                              {"ver", "0.1.0"},
                                              {"did", device},
                                              {"model", "test"},
                                              {"width", "720"},
                                              {"height", "1280"}});
    if (reply.status != 200 || !reply.json.is_object()) {
        return {0, 0};
    }
    return {reply.json.value("uid", std::int64_t{0}), reply.json.value("did", std::int64_t{0})};
}

std::string utcTextAgo(std::int64_t secondsAgo) {
    return (DateTime::utcNow() - TimeSpan::fromSeconds(secondsAgo)).format();
}

Params gameParams(std::int64_t uid, std::int64_t score, const std::string& endTime,
                  std::int64_t level) {
    // Throws when endTime is not a valid time. The start is set 60 seconds before the end.
    const auto end = DateTime::parse(endTime).value();
    const std::string start = (end - TimeSpan::fromSeconds(60)).format();
    // A third of the score, rounded up: 30 gives 10 goals, and 38 gives 12 + 1 = 13. Shots are
    // four more, 17 in the second case, so goals do not exceed shots, which would get the game
    // flagged.
    const std::int64_t goal = score / 3 + (score % 3 != 0 ? 1 : 0);
    return {{"uid", std::to_string(uid)},
            {"level", std::to_string(level)},
            {"pass", "1"},
            {"score", std::to_string(score)},
            {"boosters", "3,5~2"},
            {"inter_ad", "1"},
            {"shoot", std::to_string(goal + 4)},
            {"goal", std::to_string(goal)},
            {"remain", "0"},
            {"revive_num", "0"},
            {"revive_ad", "0"},
            {"revive_gem", "0"},
            {"revive_cant", "0"},
            {"starttimelocal", start},
            {"endtimelocal", endTime},
            {"starttime", start},
            {"endtime", endTime},
            {"ver", "0.1.0"}};
}

Params bookingParams(std::int64_t uid, std::int64_t did, std::int64_t localId, std::int64_t delta,
                     std::int64_t result) {
    // Covers delta and result, so changing either one through with() leaves a checksum that no
    // longer matches. A delta of 5 and a result of 105 hash the text SINGLE_ARCADE_COIN_5_105.
    const std::string checksum =
        engine::sha1Hex(fmt::format("SINGLE_ARCADE_COIN_{}_{}", delta, result), true);
    const std::string time = utcTextAgo(5);
    return {{"uid", std::to_string(uid)},
            {"did", std::to_string(did)},
            {"id", std::to_string(localId)},
            {"event", "1"},
            {"type", "2"},
            {"delta", std::to_string(delta)},
            {"result", std::to_string(result)},
            {"note", ""},
            {"time", time},
            {"timelocal", time},
            {"sum", checksum},
            {"ver", "0.1.0"}};
}

// Works on a copy: replaces the first entry with this key, or appends one when there is none.
Params with(Params params, const std::string& key, const std::string& value) {
    for (auto& [k, v] : params) {
        if (k == key) {
            v = value;
            return params;
        }
    }
    params.emplace_back(key, value);
    return params;
}

// Drops every entry with this key and keeps the order of the rest.
Params without(Params params, const std::string& key) {
    Params out;
    for (auto& entry : params) {
        if (entry.first != key) {
            out.push_back(std::move(entry));
        }
    }
    return out;
}

StorageOptions smallPool() {
    StorageOptions options;
    options.connections = 4;
    options.sqliteFullSync = false;  // tests need no power-cut safety; it keeps them fast
    return options;
}

}  // namespace quarzo::test
