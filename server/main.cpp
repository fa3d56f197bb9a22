/*
 * Starts the server from its command line, runs it until SIGINT or SIGTERM, and returns 0 after an
 * orderly stop or 1 when an exception is caught. Options are parsed into settings structs first;
 * then the stop signals are blocked and the file limit is raised. Keys and storage come next,
 * because the game service is built from both, and the HTTP server is built on the game service.
 * The main thread stays in run() while a second thread waits for a signal and calls stop().
 */
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <pthread.h>
#include <CLI/CLI.hpp>

#include "AccessLog.h"
#include "FileLimit.h"
#include "GameService.h"
#include "HttpServer.h"
#include "SessionCredentials.h"
#include "Storage.h"

namespace {

bool isLoopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

#ifdef QUARZO_WITH_POSTGRESQL
constexpr const char* kDbHelp = "SQLite file, or postgresql://... for PostgreSQL";
#else
constexpr const char* kDbHelp = "SQLite file (this build has no PostgreSQL)";
#endif

bool isPostgres(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

// Where a generated key file goes: beside the SQLite file, or the working folder for PostgreSQL.
std::string generatedKeyFile(const std::string& db) {
    namespace fs = std::filesystem;
    // "data/q.db" gives data/quarzo-server.keys. A bare "q.db" has an empty parent path, which
    // becomes ".", so the result is ./quarzo-server.keys.
    const fs::path folder = isPostgres(db) ? fs::path(".") : fs::path(db).parent_path();
    return ((folder.empty() ? fs::path(".") : folder) / "quarzo-server.keys").string();
}

}  // namespace

int main(int argc, char** argv) {
    quarzo::HttpSettings http;
    quarzo::ServiceSettings service;
    std::string db = "quarzo-server.db";
    bool noAccessLog = false;
    quarzo::StorageOptions storageOptions;
    std::string sqliteSync = "full";
    // Optional so that an option left out stays distinct from one given as 0.
    std::optional<int> fu, showrank, pushls, pushprmd;
    std::string keyFile;
    int credentialHours = 24;

    CLI::App app{"quarzo-server: the Quarzo game server (HTTP; SQLite by default, PostgreSQL)"};
    app.set_version_flag("--version", std::string("quarzo-server ") + QUARZO_VERSION);
    // Options bind directly to the variables they set, and capture_default_str() copies the
    // present value into the help text, so defaults have to be in place before this point.
    app.add_option("--port", http.port, "TCP port (0 picks a free one)")->capture_default_str();
    app.add_option("--bind", http.bind, "address to listen on")->capture_default_str();
    app.add_option("--db", db, kDbHelp)->capture_default_str();
    app.add_option("--tls-cert", http.tlsCertificate, "PEM certificate: serve HTTPS");
    app.add_option("--tls-key", http.tlsKey, "PEM private key for --tls-cert");
    app.add_option("--prefix", http.prefix, "path prefix of every endpoint")->capture_default_str();
    app.add_option("--threads", http.threads,
                   "threads, each an event loop answering its connections' requests, database "
                   "work included (0: one per core, at least 8)")
        ->capture_default_str();
    app.add_option("--rate-limit", http.requestsPerSecond,
                   "requests per second per client address (0: no limit)")
        ->capture_default_str();
    app.add_option("--rate-burst", http.burst, "requests a client may make at once")
        ->capture_default_str();
    app.add_option("--address-rate-limit", http.addressRequestsPerSecond,
                   "outer limit per client address over requests with a valid credential")
        ->capture_default_str();
    app.add_option("--address-rate-burst", http.addressBurst,
                   "requests with a valid credential one address may make at once")
        ->capture_default_str();
    app.add_option("--key-file", keyFile,
                   "file of the session keys (\"current <hex>\", \"previous <hex>\"; owner-only "
                   "permissions); default: quarzo-server.keys beside the SQLite file, created "
                   "with a random key when missing");
    app.add_option("--credential-hours", credentialHours,
                   "how long a session credential from the login holds")
        ->check(CLI::Range(1, 24 * 365))
        ->capture_default_str();
    app.add_option("--max-body", http.maxBodyBytes, "largest request body in bytes")
        ->capture_default_str();
    app.add_option("--request-timeout-ms", http.requestTimeoutMilliseconds,
                   "a request must arrive whole within this of its first byte (else 408)")
        ->check(CLI::Range(100, 600'000))
        ->capture_default_str();
    app.add_option("--keep-alive", http.keepAliveSeconds,
                   "seconds an idle connection is kept between requests")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--connections-per-address", http.connectionsPerAddress,
                   "connections one client address may hold open (0: no limit)")
        ->capture_default_str();
    app.add_option("--max-connections", http.maxConnections,
                   "connections open at once (0: as many as the file limit allows)")
        ->capture_default_str();
    app.add_option("--rank-cache-ms", service.rankCacheMilliseconds,
                   "how long a leaderboard reply is reused (0: never)")
        ->capture_default_str();
    app.add_option("--cors-origin", http.corsOrigin,
                   "Access-Control-Allow-Origin for browser builds (empty: none)")
        ->capture_default_str();
    app.add_option("--lver", service.login.latestVersion, "latest app version for the login reply");
    app.add_option("--fu", fu, "login reply \"fu\" (force update, above 0 = on)");
    app.add_option("--showrank", showrank, "login reply \"showrank\"");
    app.add_option("--pushls", pushls, "login reply \"pushls\"");
    app.add_option("--pushprmd", pushprmd, "login reply \"pushprmd\"");
    app.add_option("--sqlite-sync", sqliteSync,
                   "SQLite commit durability: full (fsync each commit) or normal")
        ->check(CLI::IsMember({"full", "normal"}))
        ->capture_default_str();
    app.add_flag("--no-access-log", noAccessLog, "do not log each request");
    app.add_option("--web", http.webDir,
                   "folder served under /play (the browser build, scripts/build-web)");
    // This macro returns from main on a bad option and also after --help or --version, so in those
    // cases no key file or database has been touched.
    CLI11_PARSE(app, argc, argv);
    service.login.forceUpdate = fu;
    service.login.showRank = showrank;
    service.login.pushLuckyShot = pushls;
    service.login.pushPyramid = pushprmd;
    http.accessLog = !noAccessLog;
    storageOptions.sqliteFullSync = sqliteSync == "full";

    // Signals are taken by one thread with sigwait, so every other thread runs with them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it has to be set before the first one is created. A signal
    // that comes during the start is not lost: it stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Each client connection is a file: take all the hard limit allows before counting them.
    const std::size_t fileLimit = quarzo::raiseFileLimit();

    try {
        // hardware_concurrency() may return 0 when the count is unknown; max turns that, or 4
        // cores, into 8, while 16 cores give 16.
        const int threads =
            http.threads > 0 ? http.threads
                             : static_cast<int>(std::max(8u, std::thread::hardware_concurrency()));
        // Request threads do their own database work, so storage is given as many connections as
        // there are threads.
        storageOptions.connections = threads;
        // Only the default path goes to loadOrCreate(); a path given by the user goes to load().
        // Both branches fill service.credentials, which must happen before GameService is built
        // from service.
        if (keyFile.empty()) {
            keyFile = generatedKeyFile(db);
            bool created = false;
            auto keys = quarzo::SessionKeys::loadOrCreate(keyFile, created);
            quarzo::logLine(
                created
                    ? fmt::format("quarzo-server: no --key-file: generated a random session "
                                  "key in {} (owner-only, 0600)",
                                  keyFile)
                    : fmt::format("quarzo-server: no --key-file: session keys from {}", keyFile));
            // The hours are widened to 64 bits before the multiplication; 24 hours become 86400
            // seconds.
            service.credentials = std::make_shared<quarzo::SessionCredentials>(
                std::move(keys), std::int64_t{credentialHours} * 3600);
        } else {
            service.credentials = std::make_shared<quarzo::SessionCredentials>(
                quarzo::SessionKeys::load(keyFile), std::int64_t{credentialHours} * 3600);
            quarzo::logLine(fmt::format("quarzo-server: session keys from {}", keyFile));
        }
        // Locals are destroyed in reverse order, so the server goes before the game it was given,
        // and the game before the storage. Keep the declarations in this order.
        auto storage = quarzo::openStorage(db, storageOptions);
        quarzo::GameService game(*storage, service);
        quarzo::HttpServer server(game, http);
        // With --port 0 the system picks the port, so the log line below uses the value returned
        // here and not http.port.
        const int port = server.bind();
        const bool tls = !http.tlsCertificate.empty();
        if (!tls && !isLoopback(http.bind)) {
            quarzo::logLine(
                "quarzo-server: warning: plain HTTP on a non-loopback address; the "
                "game accepts plain HTTP only on loopback (use --tls-cert/--tls-key)");
        }
        // For PostgreSQL just the word is logged, not db, because such a URL can carry a password.
        quarzo::logLine(fmt::format("quarzo-server: listening on {}://{}:{}{} ({})",
                                    tls ? "https" : "http", http.bind, port, http.prefix,
                                    isPostgres(db) ? "postgresql" : "sqlite " + db));
        quarzo::logLine(fmt::format(
            "quarzo-server: up to {} connections (file limit {}), {} per client address",
            server.maxConnections(), fileLimit,
            http.connectionsPerAddress > 0 ? std::to_string(http.connectionsPerAddress)
                                           : std::string("any number")));
        std::fflush(stderr);

        // The lambda uses stopSignals and server by reference, so this thread has to be joined
        // before either goes out of scope.
        std::thread signalWaiter([&] {
            int received = 0;
            sigwait(&stopSignals, &received);
            if (received == SIGINT || received == SIGTERM) {
                quarzo::logLine(
                    fmt::format("quarzo-server: signal {}, finishing requests", received));
            }
            // Reached in both cases: after a real signal, while run() is still working, and after
            // the SIGTERM that main sends to its own process once run() has returned.
            server.stop();
        });
        server.run();
        // run() can also end without a signal (listening failed): wake the waiter.
        kill(getpid(), SIGTERM);
        // If a real signal has already ended the wait, the SIGTERM just sent stays pending,
        // because this thread and those it started have it blocked; it does not kill the process,
        // and main still returns 0.
        signalWaiter.join();
        quarzo::logLine("quarzo-server: stopped");
    } catch (const std::exception& error) {
        quarzo::logLine(fmt::format("quarzo-server: {}", error.what()));
        return 1;
    }
    return 0;
}
