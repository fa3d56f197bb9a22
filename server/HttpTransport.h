#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "HttpConversation.h"
#include "HttpMessage.h"

namespace quarzo {

struct TransportSettings {
    std::string bind = "127.0.0.1";
    int port = 0;                // 0: any free port
    std::string tlsCertificate;  // both PEM files given: HTTPS
    std::string tlsKey;
    int threads = 1;  // event loops, one a thread; each runs its connections' handlers too
    ConversationSettings conversation;
    // A request must arrive whole within this of its first byte.
    std::chrono::milliseconds requestTimeout{10'000};
    // A connection with no request under way closes after this.
    std::chrono::milliseconds idleTimeout{5'000};
    // A reply must be taken whole within this.
    std::chrono::milliseconds writeTimeout{5'000};
    std::size_t connectionsPerAddress = 100;  // 0: no cap
    std::size_t maxConnections = 1000;
};

// HTTP/1.1 (or HTTPS) on Boost.Asio: one event loop a thread, every connection an asynchronous
// state machine on one of them, so a connection waiting for bytes holds no thread. A request's
// handler runs on its connection's loop: while it works (a database write), the other
// connections of that loop wait for it, as they once waited for a free pool thread; those of
// the other loops do not. Asio stays in this class's source file.
class HttpTransport {
  public:
    // Throws std::runtime_error when the certificate or key cannot be loaded.
    HttpTransport(HttpHandler handler, TransportSettings settings);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Returns the port (the chosen one when settings.port is 0). Throws std::runtime_error when
    // the address cannot be bound.
    int bind();
    // Serves until stop(); requests already being answered are finished first.
    void run();
    // Safe from any thread, also before run() has started.
    void stop();

    std::size_t openConnections() const;
    std::size_t maxConnections() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace quarzo
