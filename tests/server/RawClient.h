#pragma once

#include <chrono>
#include <string>

namespace quarzo::test {

// A blocking TCP connection to 127.0.0.1:port from `source` (any 127.x.y.z), closed on
// destruction. Every call waits at most its timeout.
class RawClient {
  public:
    RawClient(int port, const std::string& source = "127.0.0.1");
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return _fd >= 0; }
    int fd() const { return _fd; }
    bool send(const std::string& bytes);
    // Whatever arrives until the server closes or `timeout` passes; `closed` says which.
    std::string readUntilClosed(std::chrono::milliseconds timeout, bool* closed = nullptr);
    // Reads until `text` holds at least `replies` whole replies (or the server closes or time
    // runs out) and returns all that arrived.
    std::string readReplies(std::size_t replies, std::chrono::milliseconds timeout);

  private:
    int _fd = -1;
};

}  // namespace quarzo::test
