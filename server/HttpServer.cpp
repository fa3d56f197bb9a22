#include "HttpServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>

#include "AccessLog.h"
#include "RateLimiter.h"

namespace quarzo {
namespace {

constexpr const char* JSON_TYPE = "application/json";

int threadCount(int configured) {
    if (configured > 0) {
        return configured;
    }
    return static_cast<int>(std::max(8u, std::thread::hardware_concurrency()));
}

std::string_view queryOf(const std::string& target) {
    const std::size_t mark = target.find('?');
    return mark == std::string::npos ? std::string_view()
                                     : std::string_view(target).substr(mark + 1);
}

std::string regexEscape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::string_view(R"(\^$.|?*+()[]{})").find(c) != std::string_view::npos) {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

std::string errorBody(int status, std::string_view message) {
    // Only fixed messages reach here, so no JSON escaping is needed.
    return fmt::format(R"({{"ret":{},"error":"{}"}})", status, message);
}

}  // namespace

struct HttpServer::Impl {
    Impl(GameService& service, HttpSettings settings)
        : service(service),
          settings(std::move(settings)),
          limiter(this->settings.requestsPerSecond, this->settings.burst) {
        if (!this->settings.tlsCertificate.empty() || !this->settings.tlsKey.empty()) {
            auto tls = std::make_unique<httplib::SSLServer>(this->settings.tlsCertificate.c_str(),
                                                            this->settings.tlsKey.c_str());
            if (!tls->is_valid()) {
                throw std::runtime_error("cannot load the TLS certificate or key");
            }
            server = std::move(tls);
        } else {
            server = std::make_unique<httplib::Server>();
        }
        configure();
    }

    void configure() {
        const int threads = threadCount(settings.threads);
        // httplib owns and deletes the queue it is handed.
        server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        server->set_tcp_nodelay(true);
        server->set_payload_max_length(settings.maxBodyBytes);
        server->set_read_timeout(5, 0);
        server->set_write_timeout(5, 0);
        server->set_keep_alive_timeout(5);
        server->set_keep_alive_max_count(1000);
        if (!settings.corsOrigin.empty()) {
            server->set_default_headers({{"Access-Control-Allow-Origin", settings.corsOrigin}});
        }
        // One exact-match dispatch instead of httplib's regex routes. Only the snapshot POST goes
        // through a route, because a body is read after pre-routing.
        const std::string snapshotPath = settings.prefix + endpointPath(Endpoint::Snapshot);
        server->set_pre_routing_handler(
            [this, snapshotPath](const httplib::Request& request, httplib::Response& response) {
                if (request.method == "POST" && request.path == snapshotPath) {
                    return httplib::Server::HandlerResponse::Unhandled;
                }
                serve(request, response);
                return httplib::Server::HandlerResponse::Handled;
            });
        server->Post(regexEscape(snapshotPath),
                     [this](const httplib::Request& request, httplib::Response& response) {
                         serve(request, response);
                     });
        // Replies that httplib makes itself (oversized body, bad request line) stay JSON.
        server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty()) {
                response.set_content(errorBody(response.status, "refused"), JSON_TYPE);
            }
        });
        server->set_exception_handler([](const httplib::Request& request,
                                         httplib::Response& response, std::exception_ptr error) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            logLine(
                fmt::format("{} {} -> 500 internal error: {}", request.method, request.path, what));
            response.status = 500;
            response.set_content(errorBody(500, "internal error"), JSON_TYPE);
        });
    }

    void serve(const httplib::Request& request, httplib::Response& response) {
        const auto started = std::chrono::steady_clock::now();
        ServiceReply reply = answer(request);
        response.status = reply.status;
        if (reply.status == 204) {
            response.set_header("Access-Control-Allow-Methods", "GET, POST");
            response.set_header("Access-Control-Allow-Headers", "Content-Type");
        } else {
            response.set_content(std::move(reply.body), JSON_TYPE);
        }
        if (settings.accessLog) {
            const double ms = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - started)
                                  .count();
            // The query is never logged: it carries device ids.
            logLine(fmt::format("{} {} {} uid={} -> {} {} {:.2f}ms", request.remote_addr,
                                request.method, request.path, reply.uid, reply.status,
                                reply.outcome, ms));
        }
    }

    ServiceReply answer(const httplib::Request& request) {
        if (request.method == "OPTIONS") {
            return {204, "", "preflight"};
        }
        const std::string& path = request.path;
        const bool underPrefix = path.size() > settings.prefix.size() &&
                                 path.compare(0, settings.prefix.size(), settings.prefix) == 0;
        const Endpoint endpoint =
            underPrefix ? endpointFromPath(std::string_view(path).substr(settings.prefix.size()))
                        : Endpoint::Unknown;
        if (endpoint == Endpoint::Unknown) {
            return {404, errorBody(404, "no such path"), "no such path"};
        }
        const char* expected = endpoint == Endpoint::Snapshot ? "POST" : "GET";
        if (request.method != expected) {
            return {405, errorBody(405, "method not allowed"), "method not allowed"};
        }
        if (limiter.enabled() && !limiter.allow(request.remote_addr)) {
            return {429, errorBody(429, "too many requests"), "rate limited"};
        }
        return service.handle(endpoint, queryOf(request.target),
                              endpoint == Endpoint::Snapshot ? request.body : std::string());
    }

    GameService& service;
    HttpSettings settings;
    std::atomic<bool> runStarted{false};
    std::atomic<bool> runEnded{false};
    std::atomic<bool> stopRequested{false};
    RateLimiter limiter;
    std::unique_ptr<httplib::Server> server;
};

HttpServer::HttpServer(GameService& service, HttpSettings settings)
    : _impl(std::make_unique<Impl>(service, std::move(settings))) {}

HttpServer::~HttpServer() = default;

int HttpServer::bind() {
    const HttpSettings& s = _impl->settings;
    if (s.port == 0) {
        const int port = _impl->server->bind_to_any_port(s.bind);
        if (port <= 0) {
            throw std::runtime_error(fmt::format("cannot bind {}", s.bind));
        }
        return port;
    }
    if (!_impl->server->bind_to_port(s.bind, s.port)) {
        throw std::runtime_error(fmt::format("cannot bind {}:{}", s.bind, s.port));
    }
    return s.port;
}

void HttpServer::run() {
    _impl->runStarted = true;
    if (!_impl->stopRequested) {
        _impl->server->listen_after_bind();
    }
    _impl->runEnded = true;
}

void HttpServer::stop() {
    _impl->stopRequested = true;
    // httplib ignores a stop before its loop runs: wait for the loop to start (or for run() to
    // see the request and return) so that no stop is lost.
    if (_impl->runStarted) {
        while (!_impl->server->is_running() && !_impl->runEnded) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    _impl->server->stop();
}

}  // namespace quarzo
