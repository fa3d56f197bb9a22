// The HTTP side: size and rate limits, HTTPS, and a shutdown that lets requests finish.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>

#include "BackendTest.h"
#include "SelfSignedCertificate.h"

namespace quarzo::test {
namespace {

// Gives each test an empty SQLite storage; the tests start their own TestServer because each needs
// other limits. The storage member is declared after the database, so it is destroyed first, while
// the place it was opened on still exists.
class Transport : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string skip;
        database = TestDatabase::create("sqlite", skip);
        storage = openStorage(database->location(), smallPool());
    }
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Storage> storage;
};

TEST_F(Transport, OversizedRequestsAreRefusedWithoutServerErrors) {
    HttpSettings http;
    // The form below carries a 2000-character name, so its body is well past these 1024 bytes.
    http.maxBodyBytes = 1024;
    TestServer server(*storage, {}, http);
    const auto [uid, did] = loginNewPlayer(server, "device-a");
    // A name this long would also fail validation, but with 400. Getting 413 shows that the size
    // limit was applied before the values were looked at.
    const Reply big = server.post("/snapshot", {{"uid", std::to_string(uid)}},
                                  {{"gem", "1"}, {"uname", std::string(2000, 'x')}});
    EXPECT_EQ(big.status, 413);
    // Any 4xx will do here: the test only asks that an overlong URL is blamed on the client and
    // not reported as a server error.
    const Reply longUrl = server.get("/time", {{"uid", "0"}, {"pad", std::string(9000, 'x')}});
    EXPECT_GE(longUrl.status, 400);
    EXPECT_LT(longUrl.status, 500);
    // Neither refusal may leave the server unable to answer an ordinary request.
    EXPECT_EQ(server.get("/time", {{"uid", "0"}}).status, 200);
    EXPECT_EQ(storage->counts().snapshots, 0);
}

TEST_F(Transport, ClientOverItsRateIsTold429) {
    HttpSettings http;
    // One request per 1000 seconds, so practically nothing is refilled while the test runs. The
    // burst of 3 is all the client has: three requests pass and the fourth is refused.
    http.requestsPerSecond = 0.001;
    http.burst = 3;
    TestServer server(*storage, {}, http);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(server.get("/time", {{"uid", "0"}}).status, 200);
    }
    const Reply limited = server.get("/time", {{"uid", "0"}});
    EXPECT_EQ(limited.status, 429);
    // The JSON body repeats the status under "ret", for clients that read only the body.
    EXPECT_EQ(limited.json["ret"], 429);
}

TEST_F(Transport, ServesHttpsWhenGivenCertificate) {
    // The certificate and key go into the directory that holds the database file, so they share
    // that temporary place.
    const auto dir = std::filesystem::path(database->location()).parent_path();
    const std::string cert = (dir / "cert.pem").string();
    const std::string key = (dir / "key.pem").string();
    ASSERT_TRUE(writeSelfSignedCertificate(cert, key));
    HttpSettings http;
    http.tlsCertificate = cert;
    http.tlsKey = key;
    TestServer server(*storage, {}, http);
    httplib::SSLClient client("127.0.0.1", server.port());
    // The certificate is self-signed, so a verifying client would break off the handshake.
    client.enable_server_certificate_verification(false);
    const auto reply = client.Get("/quarzo/time?uid=0");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_NE(reply->body.find("\"time\""), std::string::npos);

    // The key exists and the certificate does not. The constructor has to throw instead of coming
    // up without HTTPS, so HttpServer is built directly here, without TestServer around it.
    HttpSettings missing;
    missing.tlsCertificate = (dir / "none.pem").string();
    missing.tlsKey = key;
    GameService service(*storage, {});
    EXPECT_THROW(HttpServer(service, missing), std::runtime_error);
}

// Holds every game report until released, to keep a request in flight.
class HeldStorage : public Storage {
  public:
    // Keeps only a reference, so the wrapped storage must outlive this object.
    explicit HeldStorage(Storage& inner) : _inner(inner) {}
    // Opens the gate for good: _released is never reset, so later game reports pass without
    // waiting.
    void release() {
        std::lock_guard<std::mutex> lock(_mutex);
        _released = true;
        _changed.notify_all();
    }
    // Returns once a report has entered storeGame, even if that happened before this call, because
    // the predicate reads _held. The ten-second limit keeps a report that never arrives from
    // hanging the test.
    void waitUntilHeld() {
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait_for(lock, std::chrono::seconds(10), [this] { return _held; });
    }

    PlayerIdentity createPlayer(const LoginInfo& l, std::int64_t d) override {
        return _inner.createPlayer(l, d);
    }
    std::optional<PlayerRecord> findPlayer(std::int64_t uid) override {
        return _inner.findPlayer(uid);
    }
    void recordLogin(std::int64_t uid, const LoginInfo& l) override { _inner.recordLogin(uid, l); }
    bool saveSnapshot(std::int64_t uid, const ProfileSnapshot& s) override {
        return _inner.saveSnapshot(uid, s);
    }
    // Announces itself through _held, then sleeps until release(). Waiting gives up the mutex,
    // which is what lets waitUntilHeld() and release() get in. After ten seconds the report is
    // stored even without a release, so a failed test cannot block a server thread for good.
    StoredRow storeGame(const GameReport& game) override {
        std::unique_lock<std::mutex> lock(_mutex);
        _held = true;
        _changed.notify_all();
        _changed.wait_for(lock, std::chrono::seconds(10), [this] { return _released; });
        return _inner.storeGame(game);
    }
    StoredRow storeBooking(const BookingReport& b) override { return _inner.storeBooking(b); }
    std::vector<RankEntry> queryRank(std::int64_t l, std::int64_t s, int n) override {
        return _inner.queryRank(l, s, n);
    }
    void saveRecoveryCode(std::int64_t uid, const std::string& digest, std::int64_t at) override {
        _inner.saveRecoveryCode(uid, digest, at);
    }
    std::optional<RecoveredPlayer> recoverPlayer(const std::string& digest, const LoginInfo& login,
                                                 std::int64_t deviceId) override {
        return _inner.recoverPlayer(digest, login, deviceId);
    }
    RowCounts counts() override { return _inner.counts(); }

  private:
    Storage& _inner;
    std::mutex _mutex;
    // Serves both directions, "a report is held" and "reports are released", so wake-ups use
    // notify_all and each waiter checks its own flag.
    std::condition_variable _changed;
    // Both flags are guarded by _mutex and only ever go from false to true.
    bool _held = false;
    bool _released = false;
};

// The order matters: the report must be inside the storage before stop() begins, and stop() must
// be seen waiting before the report is released.
TEST_F(Transport, StopLetsRequestInFlightFinish) {
    // Declared before the server, so it is destroyed after it and no handler can outlive the
    // storage it calls.
    HeldStorage held(*storage);
    TestServer server(held);
    const auto [uid, did] = loginNewPlayer(server, "device-a");
    // A structured binding cannot be captured by reference in C++17, so uid is copied under its
    // own name.
    auto report = std::async(std::launch::async, [&, uid = uid] {
        httplib::Client client("127.0.0.1", server.port());
        // Leaves the reply time to arrive although storeGame holds the request.
        client.set_read_timeout(10);
        return client.Get(
            ("/quarzo/report_level?" + encodeParams(gameParams(uid, 30, utcTextAgo(60)))).c_str());
    });
    // Without this wait stop() could win the race and close the server before the request had
    // reached it.
    held.waitUntilHeld();
    // stop() is expected to block, so it runs on a thread of its own while this one checks on it
    // and releases the report.
    auto stopping = std::async(std::launch::async, [&] { server.stop(); });
    // A timeout is the wanted result: after 200 ms stop() must still be waiting for the held
    // request.
    EXPECT_EQ(stopping.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "stop returned while a request was still being handled";
    held.release();
    const auto result = report.get();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_NE(result->body.find("id_in_server"), std::string::npos);
    stopping.get();
    // Counted in the wrapped storage, which shows that the held report was really written and not
    // just answered.
    EXPECT_EQ(storage->counts().games, 1);
}

// The defaults describe a child that was not started, so callers check for a pid above 0 before
// using the pipe.
struct Child {
    pid_t pid = -1;
    FILE* stderrPipe = nullptr;  // stdout and stderr
};

// Forks and runs the server binary with both output streams joined into one pipe, whose read end
// is returned. The caller must close the stream and reap the child with waitForExit().
Child startServerProcess(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        static std::string binary = QUARZO_SERVER_BINARY;
        argv.push_back(binary.data());
        // execv wants writable char pointers, so they point into this copy, which has to stay
        // alive until the call. The list ends with a null pointer.
        std::vector<std::string> copies = args;
        for (auto& arg : copies) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output
        // inherited from the test process; 127 is the shell's status for a command that cannot be
        // run.
        _exit(127);
    }
    // The parent must drop its write end, or reading the pipe would never reach end of file after
    // the child exits.
    close(fds[1]);
    return {pid, fdopen(fds[0], "r")};
}

// Waits at most ten seconds for the child to exit; -1 when it did not.
int waitForExit(pid_t pid) {
    // 1000 polls with 10 ms between them make up the ten seconds.
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // Death by a signal becomes 128 plus its number, so a child killed by SIGTERM (15)
            // gives 143 and cannot pass for a clean exit with 0.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(10000);
    }
    // A child that hangs is killed and then reaped, so it neither outlives the test nor stays a
    // zombie.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

TEST_F(Transport, ServerProcessStopsCleanlyOnSignals) {
    for (const int signal : {SIGTERM, SIGINT}) {
        // Port 0 lets the system choose a free port, so the test has to learn it from the child's
        // output.
        Child child = startServerProcess({"--port", "0", "--db", database->location()});
        ASSERT_GT(child.pid, 0);
        int port = 0;
        char line[512];
        // fgets blocks until the child prints a line. If the child exits early it returns null,
        // the loop ends with port still 0 and the assertion below reports it.
        while (port == 0 && std::fgets(line, sizeof line, child.stderrPipe) != nullptr) {
            if (const char* at = std::strstr(line, "http://127.0.0.1:")) {
                // atoi stops at the first character that is no digit, so text after the port does
                // no harm.
                port = std::atoi(at + std::strlen("http://127.0.0.1:"));
            }
        }
        ASSERT_GT(port, 0) << "no listening line";
        httplib::Client client("127.0.0.1", port);
        const auto reply = client.Get("/quarzo/time?uid=0");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        kill(child.pid, signal);
        // Zero requires the server to handle the signal itself; the default action would end it
        // and give 143 for SIGTERM or 130 for SIGINT.
        EXPECT_EQ(waitForExit(child.pid), 0) << "signal " << signal;
        std::fclose(child.stderrPipe);
    }
}

TEST_F(Transport, HelpDescribesTheOptions) {
    Child child = startServerProcess({"--help"});
    ASSERT_GT(child.pid, 0);
    std::string out;
    char buffer[256];
    // Read to the end before waiting for the exit: a child whose output filled the pipe would
    // otherwise block in its write and never finish.
    while (std::fgets(buffer, sizeof buffer, child.stderrPipe) != nullptr) {
        out += buffer;
    }
    std::fclose(child.stderrPipe);
    EXPECT_EQ(waitForExit(child.pid), 0);
    for (const char* option : {"--port", "--bind", "--db", "--tls-cert", "--tls-key"}) {
        EXPECT_NE(out.find(option), std::string::npos) << option;
    }
}

// Everything the child wrote, and its exit status.
std::pair<std::string, int> runServerProcess(const std::vector<std::string>& args) {
    Child child = startServerProcess(args);
    if (child.pid <= 0) {
        return {"", -1};
    }
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, child.stderrPipe) != nullptr) {
        out += buffer;
    }
    std::fclose(child.stderrPipe);
    return {out, waitForExit(child.pid)};
}

TEST_F(Transport, VersionNamesTheServer) {
    const auto [out, status] = runServerProcess({"--version"});
    EXPECT_EQ(status, 0);
    // rfind from position 0 matches only at the very start, so nothing may be printed before the
    // name.
    EXPECT_EQ(out.rfind("quarzo-server ", 0), 0u) << out;
}

#ifndef QUARZO_WITH_POSTGRESQL
TEST_F(Transport, ABuildWithoutPostgresqlRefusesAPostgresqlDatabase) {
    // Both spellings of the URL scheme must be recognised, or one of them could be taken for a
    // SQLite file name.
    for (const char* db : {"postgresql:///quarzo", "postgres://localhost/quarzo"}) {
        const auto [out, status] = runServerProcess({"--port", "0", "--db", db});
        EXPECT_EQ(status, 1) << db;
        EXPECT_NE(out.find("built without PostgreSQL"), std::string::npos) << out;
        // The refusal has to come before the server starts to listen.
        EXPECT_EQ(out.find("listening"), std::string::npos) << out;
    }
}
#endif

}  // namespace
}  // namespace quarzo::test
