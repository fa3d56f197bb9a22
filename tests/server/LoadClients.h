#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quarzo::test {

// One client connection of the load process.
struct LoadConnection {
    int fd = -1;
    bool connected = false;
    bool closed = false;
    std::chrono::steady_clock::time_point started;
    std::string in;
    int replies = 0;
    int lastStatus = 0;
    double firstReplyMs = -1;  // from the connect to the first whole reply
};

// Many non-blocking client connections to 127.0.0.1:port on one thread and epoll, each from a
// source address of its own turn among 127.1.0.1, 127.1.0.2, ... (away from 127.0.0.1, where
// probes come from), so each address stays within the server's cap per address.
class LoadClients {
  public:
    LoadClients(int port, int count, int addresses);
    ~LoadClients();
    LoadClients(const LoadClients&) = delete;
    LoadClients& operator=(const LoadClients&) = delete;

    // Connects them all, at most `batch` in flight at once (well under the listen backlog);
    // `onConnected` runs as each connects. Gives up at `giveUp` or when stdin closes.
    void connectAll(std::chrono::steady_clock::time_point giveUp, int batch,
                    const std::function<void(LoadConnection&)>& onConnected);
    // Waits up to `ms` for replies and closes and takes them in.
    void poll(int ms);
    void send(LoadConnection& connection, const std::string& text);

    // The parent closed our stdin (it is gone, or done with us); reads what it wrote meanwhile.
    bool stdinClosed();
    // Takes `word` and a newline off what stdin has brought, if they are there.
    bool stdinSaid(const std::string& word);

    std::vector<LoadConnection>& connections() { return _connections; }
    int failedConnects() const { return _failedConnects; }

  private:
    void onEvent(LoadConnection& connection, std::uint32_t events);
    void readFrom(LoadConnection& connection);
    void markClosed(LoadConnection& connection);

    int _port;
    int _addresses;
    int _epoll;
    std::vector<LoadConnection> _connections;
    int _connecting = 0;
    int _failedConnects = 0;
    std::function<void(LoadConnection&)> _onConnected;
    std::string _stdin;
};

}  // namespace quarzo::test
