#include "HttpTransport.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "AccessLog.h"
#include "ConnectionRegistry.h"
#include "FileLimit.h"
#include "HttpConnection.h"
#include "HttpResponseText.h"

namespace quarzo {
namespace {

using Clock = std::chrono::steady_clock;
using tcp = asio::ip::tcp;

// Out of files or memory, accepting again at once would spin: wait this long first.
constexpr std::chrono::milliseconds ACCEPT_RETRY{100};
constexpr std::chrono::seconds ACCEPT_WARNING_EVERY{1};
// Files kept free for the server itself while its clients hold all the others: a temporary
// file of SQLite's, a reconnecting database socket, the pipe the sanitizers' runtime opens for
// some of its checks (without it a sanitized server out of files fails a check and exits).
constexpr std::size_t RESERVED_FILES = 16;
// Accepting pauses when a new socket leaves fewer files than this above it: room for the
// loops still answering the clients just taken, before the reserve comes free.
constexpr std::size_t FILES_LEFT_AT_LEAST = 16;

bool outOfFiles(const boost::system::error_code& error) {
    return error == asio::error::no_descriptors ||
           error == boost::system::errc::too_many_files_open_in_system;
}

bool outOfResources(const boost::system::error_code& error) {
    return outOfFiles(error) || error == asio::error::no_buffer_space ||
           error == asio::error::no_memory;
}

std::string addressText(const tcp::endpoint& endpoint) {
    const asio::ip::address address = endpoint.address();
    // A client reaching an IPv6 socket over IPv4 counts as its IPv4 address.
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    }
    return address.to_string();
}

std::unique_ptr<asio::ssl::context> makeTlsContext(const TransportSettings& settings) {
    if (settings.tlsCertificate.empty() && settings.tlsKey.empty()) {
        return nullptr;
    }
    auto tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                     asio::ssl::context::no_sslv3 | asio::ssl::context::no_compression);
    SSL_CTX_set_min_proto_version(tls->native_handle(), TLS1_2_VERSION);
    boost::system::error_code error;
    if (!settings.tlsCertificate.empty()) {
        tls->use_certificate_chain_file(settings.tlsCertificate, error);
    }
    if (!error && !settings.tlsKey.empty()) {
        tls->use_private_key_file(settings.tlsKey, asio::ssl::context::pem, error);
    }
    if (error || settings.tlsCertificate.empty() || settings.tlsKey.empty() ||
        SSL_CTX_check_private_key(tls->native_handle()) != 1) {
        throw std::runtime_error("cannot load the TLS certificate or key");
    }
    return tls;
}

}  // namespace

struct HttpTransport::Impl {
    Impl(HttpHandler handler, TransportSettings settings)
        : handler(std::move(handler)),
          settings(std::move(settings)),
          registry(this->settings.maxConnections, this->settings.connectionsPerAddress),
          loops(makeLoops(this->settings.threads)),
          acceptor(loops.front()->io.get_executor()),
          acceptRetry(loops.front()->io.get_executor()),
          tls(makeTlsContext(this->settings)),
          context{this->handler,
                  this->settings.conversation,
                  this->settings.requestTimeout,
                  this->settings.idleTimeout,
                  this->settings.writeTimeout,
                  stopping} {
        ReplyFraming framing;
        framing.keepAlive = false;
        framing.defaultHeaders = &this->settings.conversation.defaultHeaders;
        addressFullReply = formatResponse(jsonError(429, "too many connections"), framing);
    }

    // One event loop per thread, each run by its thread alone. Rejected: one loop shared by
    // all threads, which spent more time waking its threads than serving (a third of the
    // requests a second of one loop a thread, measured with wrk on /time).
    struct EventLoop {
        // Before the loop: connections still queued in it count themselves out as it goes.
        std::atomic<std::size_t> connections{0};
        asio::io_context io{1};
    };

    static std::vector<std::unique_ptr<EventLoop>> makeLoops(int threads) {
        std::vector<std::unique_ptr<EventLoop>> made;
        for (int i = 0; i < std::max(1, threads); ++i) {
            made.push_back(std::make_unique<EventLoop>());
        }
        return made;
    }

    // A new connection goes to the loop serving the fewest: keep-alive connections live long,
    // so taking turns would drift as they close.
    EventLoop& leastBusyLoop() {
        EventLoop* best = loops.front().get();
        for (const auto& loop : loops) {
            if (loop->connections < best->connections) {
                best = loop.get();
            }
        }
        return *best;
    }

    void accept() {
        EventLoop& loop = leastBusyLoop();
        acceptor.async_accept(
            asio::any_io_executor(loop.io.get_executor()),
            [this, &loop](const boost::system::error_code& error, tcp::socket socket) {
                onAccept(error, std::move(socket), loop);
            });
    }

    void onAccept(const boost::system::error_code& error, tcp::socket socket, EventLoop& loop) {
        if (stopping || error == asio::error::operation_aborted || !acceptor.is_open()) {
            return;
        }
        if (!error) {
            // Files are numbered lowest first: a socket this near the limit leaves fewer than
            // FILES_LEFT_AT_LEAST above it, and the next ones would take the last of them.
            const bool lastFiles =
                static_cast<std::size_t>(socket.native_handle()) + FILES_LEFT_AT_LEAST >=
                filesAllowed;
            admit(std::move(socket), loop);
            if (lastFiles) {
                pauseOutOfFiles("too few files left");
            } else {
                accept();
            }
            return;
        }
        if (outOfFiles(error)) {
            pauseOutOfFiles(error.message());
        } else if (outOfResources(error)) {
            warnCannotAccept(error.message());
            retryAccept();
        } else {
            accept();
        }
    }

    void warnCannotAccept(const std::string& why) {
        const auto now = Clock::now();
        if (now - lastAcceptWarning >= ACCEPT_WARNING_EVERY) {
            lastAcceptWarning = now;
            logLine(
                fmt::format("quarzo-server: cannot accept a connection ({}) with {} open; retrying",
                            why, registry.open()));
        }
    }

    // The clients have every file but the reserve: the rest of the server gets it back, and
    // accepting waits until some of them leave.
    void pauseOutOfFiles(const std::string& why) {
        warnCannotAccept(why);
        reserve.release();
        outOfFilesWith = registry.open();
        retryAccept();
    }

    void retryAccept() {
        acceptRetry.expires_after(ACCEPT_RETRY);
        acceptRetry.async_wait([this](const boost::system::error_code& waited) {
            if (waited || stopping) {
                return;
            }
            if (!reserve.held()) {
                // Out of files, only clients leaving free some (or, with none left, whatever
                // held them): until then trying would fill the reserve's place for nothing.
                const std::size_t open = registry.open();
                if (open > 0 && open >= outOfFilesWith) {
                    retryAccept();
                    return;
                }
                if (!reserve.take(FILES_LEFT_AT_LEAST)) {
                    outOfFilesWith = open;
                    retryAccept();
                    return;
                }
            }
            accept();
        });
    }

    void admit(tcp::socket socket, EventLoop& loop) {
        boost::system::error_code error;
        const tcp::endpoint remote = socket.remote_endpoint(error);
        if (error) {
            return;  // the client is gone already
        }
        const std::string address = addressText(remote);
        ConnectionRegistry::Ticket ticket;
        const auto admission = registry.admit(address, ticket);
        if (admission == ConnectionRegistry::Admission::ServerFull) {
            return;  // closing at once is the cheapest answer when every file is spoken for
        }
        const bool refused = admission == ConnectionRegistry::Admission::AddressFull;
        if (tls) {
            launch<TlsStream>(loop, std::move(ticket), address, refused, std::move(socket), *tls);
        } else {
            launch<PlainStream>(loop, std::move(ticket), address, refused, std::move(socket));
        }
    }

    template <class Stream, class... StreamArguments>
    void launch(EventLoop& loop, ConnectionRegistry::Ticket ticket, const std::string& address,
                bool refused, StreamArguments&&... streamArguments) {
        auto connection = std::make_shared<HttpConnection<Stream>>(
            context, std::move(ticket), loop.connections, address,
            std::forward<StreamArguments>(streamArguments)...);
        if (refused) {
            connection->startRefusal(addressFullReply);
            return;
        }
        registry.track(connection->ticket(), connection);
        connection->start();
    }

    void runLoop(asio::io_context& io) {
        for (;;) {
            try {
                io.run();
                return;
            } catch (const std::exception& error) {
                logLine(fmt::format("quarzo-server: event loop: {}", error.what()));
            }
        }
    }

    HttpHandler handler;
    TransportSettings settings;
    // Before the loop: connections still queued in it release their tickets as it goes.
    ConnectionRegistry registry;
    std::atomic<bool> stopping{false};
    std::vector<std::unique_ptr<EventLoop>> loops;
    // Loops with no connection yet would return at once without these; stop() lets them go.
    std::mutex keepRunningMutex;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    tcp::acceptor acceptor;
    asio::steady_timer acceptRetry;
    // Used by the accepting loop alone, like the two below.
    FileReserve reserve{RESERVED_FILES};
    const std::size_t filesAllowed = fileLimit();
    std::size_t outOfFilesWith = 0;  // open connections when accepting last ran out of files
    std::unique_ptr<asio::ssl::context> tls;
    ConnectionContext context;
    std::string addressFullReply;
    Clock::time_point lastAcceptWarning{};
};

HttpTransport::HttpTransport(HttpHandler handler, TransportSettings settings)
    : _impl(std::make_unique<Impl>(std::move(handler), std::move(settings))) {}

HttpTransport::~HttpTransport() = default;

int HttpTransport::bind() {
    const TransportSettings& s = _impl->settings;
    const std::string where = s.port == 0 ? s.bind : fmt::format("{}:{}", s.bind, s.port);
    boost::system::error_code error;
    tcp::endpoint endpoint;
    const asio::ip::address address = asio::ip::make_address(s.bind, error);
    if (!error) {
        endpoint = tcp::endpoint(address, static_cast<unsigned short>(s.port));
    } else {
        tcp::resolver resolver(_impl->loops.front()->io);
        const auto results = resolver.resolve(s.bind, std::to_string(s.port), error);
        if (error || results.empty()) {
            throw std::runtime_error("cannot bind " + where);
        }
        endpoint = results.begin()->endpoint();
    }
    tcp::acceptor& acceptor = _impl->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error) {
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        boost::system::error_code ignored;
        acceptor.close(ignored);
        throw std::runtime_error("cannot bind " + where);
    }
    return acceptor.local_endpoint().port();
}

void HttpTransport::run() {
    if (!_impl->acceptor.is_open()) {
        bind();
    }
    {
        std::lock_guard<std::mutex> lock(_impl->keepRunningMutex);
        if (_impl->stopping) {
            return;
        }
        for (auto& loop : _impl->loops) {
            _impl->keepRunning.push_back(asio::make_work_guard(loop->io));
        }
    }
    asio::post(_impl->loops.front()->io, [impl = _impl.get()] { impl->accept(); });
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < _impl->loops.size(); ++i) {
        threads.emplace_back([impl = _impl.get(), i] { impl->runLoop(impl->loops[i]->io); });
    }
    _impl->runLoop(_impl->loops.front()->io);
    for (auto& thread : threads) {
        thread.join();
    }
}

void HttpTransport::stop() {
    _impl->stopping = true;
    asio::post(_impl->loops.front()->io, [impl = _impl.get()] {
        boost::system::error_code ignored;
        impl->acceptor.close(ignored);
        impl->acceptRetry.cancel();
    });
    _impl->registry.stopAll();
    std::lock_guard<std::mutex> lock(_impl->keepRunningMutex);
    _impl->keepRunning.clear();
}

std::size_t HttpTransport::openConnections() const {
    return _impl->registry.open();
}

std::size_t HttpTransport::maxConnections() const {
    return _impl->registry.maxConnections();
}

}  // namespace quarzo
