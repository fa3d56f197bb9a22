/*
 * Turns HttpSettings into transport settings and joins the game handler, and web files when a web
 * directory is set, to one HttpTransport. A request reaching the transport is offered to the web
 * files first and goes on to the game handler when they give no reply. The public methods pass
 * straight through to the transport, so bind(), run() and stop() keep its rules about order and
 * threads.
 */
#include "HttpServer.h"

#include <algorithm>
#include <thread>

#include "FileLimit.h"
#include "GameRequestHandler.h"
#include "HttpTransport.h"
#include "WebFiles.h"

namespace quarzo {
namespace {

int threadCount(int configured) {
    if (configured > 0) {
        return configured;
    }
    // hardware_concurrency() may return 0 when the count is unknown, which the floor of 8 also
    // covers: 4 cores give 8 threads, 16 give 16.
    return static_cast<int>(std::max(8u, std::thread::hardware_concurrency()));
}

TransportSettings transportSettings(const HttpSettings& http) {
    TransportSettings transport;
    transport.bind = http.bind;
    transport.port = http.port;
    transport.tlsCertificate = http.tlsCertificate;
    transport.tlsKey = http.tlsKey;
    // The loop threads run the database work too, as the pool threads did before.
    transport.threads = threadCount(http.threads);
    transport.conversation.limits.bodyBytes = http.maxBodyBytes;
    transport.conversation.keepAliveSeconds = http.keepAliveSeconds;
    if (!http.corsOrigin.empty()) {
        transport.conversation.defaultHeaders = {{"Access-Control-Allow-Origin", http.corsOrigin}};
    }
    transport.requestTimeout = std::chrono::milliseconds(http.requestTimeoutMilliseconds);
    transport.idleTimeout = std::chrono::seconds(http.keepAliveSeconds);
    transport.connectionsPerAddress = http.connectionsPerAddress;
    // The fallback is worked out from the thread count, so transport.threads must be set before
    // this line.
    transport.maxConnections = http.maxConnections > 0
                                   ? http.maxConnections
                                   : connectionsTheFileLimitAllows(transport.threads);
    return transport;
}

}  // namespace

struct HttpServer::Impl {
    Impl(GameService& service, HttpSettings httpSettings)
        : settings(std::move(httpSettings)),
          handler(service, settings),
          files(settings.webDir.empty() ? nullptr : std::make_unique<WebFiles>(settings.webDir)),
          transport(
              [this](const HttpRequest& request) {
                  if (files) {
                      if (auto reply = files->answer(request)) {
                          return *reply;
                      }
                  }
                  return handler(request);
              },
              transportSettings(settings)) {}

    // Members are built in this order: the other three read settings, not the moved-from
    // parameter. The transport comes last so that it is destroyed first, while the handler and
    // files its callback uses still exist.
    HttpSettings settings;
    GameRequestHandler handler;
    std::unique_ptr<WebFiles> files;  // --web: the browser build under /play
    HttpTransport transport;
};

HttpServer::HttpServer(GameService& service, HttpSettings settings)
    : _impl(std::make_unique<Impl>(service, std::move(settings))) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
HttpServer::~HttpServer() = default;

int HttpServer::bind() {
    return _impl->transport.bind();
}

void HttpServer::run() {
    _impl->transport.run();
}

void HttpServer::stop() {
    _impl->transport.stop();
}

std::size_t HttpServer::openConnections() const {
    return _impl->transport.openConnections();
}

std::size_t HttpServer::maxConnections() const {
    return _impl->transport.maxConnections();
}

}  // namespace quarzo
