#pragma once
#include <sys/types.h>

#include <string>

namespace quarzo::e2e {

// The reference server as a child process on 127.0.0.1 and a given port, with its own SQLite
// file; started and stopped within bounded wall time.
class ServerProcess {
  public:
    ServerProcess(std::string binary, std::string dbPath, std::string logPath, int port)
        : binary_(std::move(binary)),
          dbPath_(std::move(dbPath)),
          logPath_(std::move(logPath)),
          port_(port) {}
    ~ServerProcess() { stop(); }

    // Starts and waits (at most 10 s) for its "listening on" line; false when it did not come.
    bool start();
    // SIGTERM, then SIGKILL after 10 s.
    void stop();
    // SIGKILL at once, as a crash would end it; start() runs it again on the same port and file.
    void kill();
    bool running() const { return pid_ > 0; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/quarzo"; }

  private:
    std::string binary_;
    std::string dbPath_;
    std::string logPath_;
    int port_;
    pid_t pid_ = -1;
};

}  // namespace quarzo::e2e
