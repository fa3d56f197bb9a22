#pragma once

#include <cstddef>
#include <memory>

#include "GameService.h"
#include "ServerSettings.h"

namespace quarzo {

// The game protocol over HTTP (or HTTPS when given a certificate): GameRequestHandler on an
// event-driven transport (HttpTransport) whose threads answer requests, never wait on a client.
class HttpServer {
  public:
    // Throws std::runtime_error when the certificate or key cannot be loaded.
    HttpServer(GameService& service, HttpSettings settings);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the listening socket; returns the port (the chosen one when settings.port is 0).
    // Throws std::runtime_error when the address cannot be bound.
    int bind();
    // Serves until stop(); requests already being handled are finished first.
    void run();
    // Safe from any thread, also before run() has started.
    void stop();

    // Client connections open now, and the most that may be.
    std::size_t openConnections() const;
    std::size_t maxConnections() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace quarzo
