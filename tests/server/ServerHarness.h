#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "GameService.h"
#include "HttpServer.h"
#include "Storage.h"

namespace quarzo::test {

using Params = std::vector<std::pair<std::string, std::string>>;

// A fresh, empty storage location of one backend: a SQLite file in a temporary directory, or a
// schema of its own in the PostgreSQL cluster that the test fixture started.
class TestDatabase {
  public:
    // Empty with `skipReason` set when the backend cannot be had here.
    static std::unique_ptr<TestDatabase> create(const std::string& backend,
                                                std::string& skipReason);
    ~TestDatabase();

    const std::string& location() const { return _location; }

  private:
    std::string _location;
    std::string _cleanupPath;  // SQLite: the directory
    std::string _adminUrl;     // PostgreSQL: where the schema is dropped
    std::string _schema;
};

struct Reply {
    int status = 0;  // 0: no reply at all
    nlohmann::json json;
    std::string body;
};

// The real server on 127.0.0.1 with a free port, served from a thread.
class TestServer {
  public:
    TestServer(Storage& storage, ServiceSettings service = {}, HttpSettings http = {});
    ~TestServer();

    int port() const { return _port; }
    std::string prefix() const { return _prefix; }
    std::size_t openConnections() const { return _server->openConnections(); }
    void stop();

    // Keys and values are percent-encoded here, in the order given.
    Reply get(const std::string& path, const Params& params) const;
    Reply post(const std::string& path, const Params& query, const Params& form) const;
    // The target goes out exactly as given (raw bytes, no encoding).
    Reply getRaw(const std::string& target) const;

  private:
    std::unique_ptr<GameService> _service;
    std::unique_ptr<HttpServer> _server;
    std::thread _thread;
    int _port = 0;
    std::string _prefix;
    mutable std::unique_ptr<httplib::Client> _client;
};

std::string encodeParams(const Params& params);
// Sends `request` over a fresh TCP connection and returns the reply's status (0: none).
int sendRawRequest(int port, const std::string& request);

// A login as the game sends it; returns {uid, did}.
std::pair<std::int64_t, std::int64_t> loginNewPlayer(const TestServer& server,
                                                     const std::string& device);

// Query values of a plausible finished game and of a ledger row with its correct checksum.
Params gameParams(std::int64_t uid, std::int64_t score, const std::string& endTime,
                  std::int64_t level = 9901);
Params bookingParams(std::int64_t uid, std::int64_t did, std::int64_t localId,
                     std::int64_t delta = 50, std::int64_t result = 150);
// Replaces (or adds) one key's value.
Params with(Params params, const std::string& key, const std::string& value);
Params without(Params params, const std::string& key);

// The server clock text `secondsAgo` seconds before now.
std::string utcTextAgo(std::int64_t secondsAgo);

StorageOptions smallPool();

}  // namespace quarzo::test
