#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_http {

// One request as the server read it.
struct Request {
    std::string method;
    std::string target;  // path and query, as sent
    std::string path;    // target up to '?'
    std::string body;
};

// What the server does with a request.
struct Action {
    enum class Kind { Reply, Close, Hang } kind = Kind::Reply;
    int status = 200;
    std::string body;
    int delayMs = 0;  // before the reply or the close

    static Action reply(std::string body, int status = 200) {
        return {Kind::Reply, status, std::move(body), 0};
    }
    static Action close() { return {Kind::Close, 0, {}, 0}; }
    static Action hang() { return {Kind::Hang, 0, {}, 0}; }
};

// A tiny HTTP/1.1 server on 127.0.0.1 and a free port, for tests: every request is answered by
// the script (a reply, a delayed reply, a dropped connection or no answer at all). One thread
// with non-blocking sockets; every request and its arrival order is recorded.
class ScriptedHttpServer {
  public:
    using Script = std::function<Action(const Request&)>;

    explicit ScriptedHttpServer(Script script);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:<port>"
    void setScript(Script script);
    std::vector<Request> requests() const;
    // Requests whose path equals `path`.
    std::vector<Request> requestsTo(const std::string& path) const;

  private:
    void run();

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Script script_;
    std::vector<Request> requests_;
    std::thread thread_;
};

// A TCP port on 127.0.0.1 that nothing listens on (bound once, then released).
int unusedPort();

}  // namespace testing_http
