#pragma once
// One client connection on Asio, plain or TLS. Included by HttpTransport.cpp alone, so that
// Asio's heavy headers are compiled once.

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include "ConnectionRegistry.h"
#include "HttpConversation.h"

namespace quarzo {

namespace asio = boost::asio;

using PlainStream = asio::ip::tcp::socket;
using TlsStream = asio::ssl::stream<asio::ip::tcp::socket>;

// What every connection of one transport shares; outlives them all.
struct ConnectionContext {
    const HttpHandler& handler;
    const ConversationSettings& conversation;
    std::chrono::milliseconds requestTimeout;
    std::chrono::milliseconds idleTimeout;
    std::chrono::milliseconds writeTimeout;
    const std::atomic<bool>& stopping;
};

// Waits for bytes without holding a thread: every step is an asynchronous operation on the
// connection's event loop (one thread, so no locking), and one timer bounds each phase:
//  - idle (no byte of a request yet): the keep-alive time from the last reply, not restarted
//    by stray empty lines;
//  - a request under way: the request time from its first byte, however the bytes trickle in
//    (a slow client gets 408 and the connection closes);
//  - writing a reply: the write time for the whole reply.
template <class Stream>
class HttpConnection : public StoppableConnection,
                       public std::enable_shared_from_this<HttpConnection<Stream>> {
  public:
    static constexpr bool IS_TLS = std::is_same_v<Stream, TlsStream>;
    using Clock = std::chrono::steady_clock;

    // `loopConnections` counts the connections of the event loop this one runs on.
    template <class... StreamArguments>
    HttpConnection(const ConnectionContext& context, ConnectionRegistry::Ticket ticket,
                   std::atomic<std::size_t>& loopConnections, std::string remoteAddress,
                   StreamArguments&&... streamArguments)
        : _context(context),
          _ticket(std::move(ticket)),
          _loopShare(loopConnections),
          _stream(std::forward<StreamArguments>(streamArguments)...),
          _timer(_stream.get_executor()),
          _conversation(context.handler, context.conversation, std::move(remoteAddress)) {}

    // Serves requests until the client or the server ends the connection.
    void start() {
        asio::post(_stream.get_executor(),
                   [self = this->shared_from_this()] { self->begin(std::string()); });
    }

    // Sends one reply (the connection was refused) and closes.
    void startRefusal(std::string reply) {
        asio::post(_stream.get_executor(),
                   [self = this->shared_from_this(), reply = std::move(reply)]() mutable {
                       self->begin(std::move(reply));
                   });
    }

    const ConnectionRegistry::Ticket& ticket() const { return _ticket; }

    void requestStop() override {
        asio::post(_stream.get_executor(), [self = this->shared_from_this()] { self->onStop(); });
    }

  private:
    enum class Phase { Handshake, Reading, Writing, Closing, Closed };
    enum class Written { Interim, Reply, Final };

    // The refusal's whole life, handshake and reply, fits in this.
    static constexpr std::chrono::seconds REFUSAL_TIME{1};
    // After the last reply: how long, and how much, unread input is drained before closing,
    // so the client reads the reply instead of a reset.
    static constexpr std::chrono::seconds LINGER_TIME{1};
    static constexpr std::size_t LINGER_BYTES = 64 * 1024;

    auto& socket() { return _stream.lowest_layer(); }

    void begin(std::string refusal) {
        if (_context.stopping) {
            close();
            return;
        }
        boost::system::error_code ignored;
        socket().set_option(asio::ip::tcp::no_delay(true), ignored);
        if constexpr (!IS_TLS) {
            // Readiness is awaited, then the bytes read at once: no buffer per idle connection.
            socket().non_blocking(true, ignored);
        }
        const auto limit =
            refusal.empty() ? _context.requestTimeout : std::chrono::milliseconds(REFUSAL_TIME);
        if constexpr (IS_TLS) {
            _phase = Phase::Handshake;
            armAt(Clock::now() + limit);
            _stream.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this(), refusal = std::move(refusal)](
                                        const boost::system::error_code& error) mutable {
                                        if (error || self->_phase == Phase::Closed) {
                                            self->close();
                                        } else {
                                            self->afterHandshake(std::move(refusal));
                                        }
                                    });
        } else {
            afterHandshake(std::move(refusal));
        }
    }

    void afterHandshake(std::string refusal) {
        if (!refusal.empty()) {
            _output = std::move(refusal);
            write(Written::Final, REFUSAL_TIME);
            return;
        }
        _idleDeadline = Clock::now() + _context.idleTimeout;
        proceed();
    }

    // Answers what the bytes held allow, or waits for more.
    void proceed() {
        switch (_conversation.next(_output)) {
            case HttpConversation::Next::WriteInterim:
                write(Written::Interim, _context.writeTimeout);
                return;
            case HttpConversation::Next::Write:
                write(Written::Reply, _context.writeTimeout);
                return;
            case HttpConversation::Next::WriteThenClose:
                write(Written::Final, _context.writeTimeout);
                return;
            case HttpConversation::Next::Closed:
                close();
                return;
            case HttpConversation::Next::NeedBytes:
                break;
        }
        if (_stopping) {
            close();
            return;
        }
        if (_conversation.midRequest()) {
            if (!_requestClockRunning) {
                _requestClockRunning = true;
                _requestDeadline = Clock::now() + _context.requestTimeout;
            }
            armAt(_requestDeadline);
        } else {
            armAt(_idleDeadline);
        }
        _phase = Phase::Reading;
        read();
    }

    void read() {
        if constexpr (IS_TLS) {
            // TLS may hold decrypted bytes the socket no longer shows: read through the stream.
            if (!_tlsInput) {
                _tlsInput = std::make_unique<std::array<char, TLS_READ_BYTES>>();
            }
            _stream.async_read_some(asio::buffer(*_tlsInput),
                                    [self = this->shared_from_this()](
                                        const boost::system::error_code& error, std::size_t size) {
                                        self->onRead(error, self->_tlsInput->data(), size);
                                    });
        } else {
            socket().async_wait(
                asio::ip::tcp::socket::wait_read,
                [self = this->shared_from_this()](const boost::system::error_code& error) {
                    if (error) {
                        self->onRead(error, nullptr, 0);
                        return;
                    }
                    thread_local std::array<char, PLAIN_READ_BYTES> input;
                    boost::system::error_code readError;
                    const std::size_t size =
                        self->_stream.read_some(asio::buffer(input), readError);
                    if (readError == asio::error::would_block) {
                        self->read();
                        return;
                    }
                    self->onRead(readError, input.data(), size);
                });
        }
    }

    void onRead(const boost::system::error_code& error, const char* data, std::size_t size) {
        if (_phase == Phase::Closed) {
            return;
        }
        if (error) {
            if (_timedOut && _conversation.midRequest() && !_stopping) {
                _output = _conversation.timeoutReply();
                write(Written::Final, _context.writeTimeout);
            } else {
                close();
            }
            return;
        }
        _conversation.receive(data, size);
        proceed();
    }

    void write(Written kind, std::chrono::milliseconds limit) {
        _phase = Phase::Writing;
        armAt(Clock::now() + limit);
        asio::async_write(
            _stream, asio::buffer(_output),
            [self = this->shared_from_this(), kind](const boost::system::error_code& error,
                                                    std::size_t) { self->onWritten(error, kind); });
    }

    void onWritten(const boost::system::error_code& error, Written kind) {
        std::string().swap(_output);
        if (error || _phase == Phase::Closed) {
            close();
            return;
        }
        if (kind == Written::Final) {
            finish();
            return;
        }
        if (kind == Written::Reply) {
            _requestClockRunning = false;
            _idleDeadline = Clock::now() + _context.idleTimeout;
        }
        proceed();
    }

    // Closes after the last reply: TLS says close_notify, plain TCP drains what the client
    // still sends, each within LINGER_TIME.
    void finish() {
        _phase = Phase::Closing;
        armAt(Clock::now() + LINGER_TIME);
        if constexpr (IS_TLS) {
            _stream.async_shutdown([self = this->shared_from_this()](
                                       const boost::system::error_code&) { self->close(); });
        } else {
            boost::system::error_code ignored;
            socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
            drain();
        }
    }

    void drain() {
        socket().async_wait(
            asio::ip::tcp::socket::wait_read,
            [self = this->shared_from_this()](const boost::system::error_code& error) {
                if (error || self->_phase == Phase::Closed) {
                    self->close();
                    return;
                }
                thread_local std::array<char, PLAIN_READ_BYTES> discard;
                boost::system::error_code readError;
                const std::size_t size = self->_stream.read_some(asio::buffer(discard), readError);
                self->_drained += size;
                if (readError == asio::error::would_block ||
                    (!readError && self->_drained < LINGER_BYTES)) {
                    self->drain();
                } else {
                    self->close();
                }
            });
    }

    void onStop() {
        _stopping = true;
        _conversation.finishAfterReply();
        // A connection waiting for bytes goes now; one answering finishes its reply first.
        if (_phase == Phase::Reading || _phase == Phase::Handshake) {
            close();
        }
    }

    // Moves the phase's deadline. The timer is set again only when the deadline comes sooner
    // than it is set for; a later one is taken up when it fires. Rejected: setting it at every
    // phase, two timer changes (and a system call each) for every request.
    void armAt(Clock::time_point deadline) {
        _deadline = deadline;
        _timedOut = false;
        if (!_timerArmed || deadline < _armedAt) {
            setTimer(deadline);
        }
    }

    void setTimer(Clock::time_point at) {
        _timerArmed = true;
        _armedAt = at;
        _timer.expires_at(at);
        _timer.async_wait([self = this->shared_from_this(), generation = ++_timerGeneration](
                              const boost::system::error_code& error) {
            if (!error && generation == self->_timerGeneration) {
                self->onTimer();
            }
        });
    }

    void onTimer() {
        _timerArmed = false;
        if (_phase == Phase::Closed) {
            return;
        }
        if (Clock::now() < _deadline) {
            setTimer(_deadline);
            return;
        }
        onDeadline();
    }

    void onDeadline() {
        _timedOut = true;
        boost::system::error_code ignored;
        if (_phase == Phase::Reading) {
            // The read ends with an error; onRead answers 408 if a request was under way.
            socket().cancel(ignored);
        } else if (_phase != Phase::Closed) {
            close();
        }
    }

    void close() {
        if (_phase == Phase::Closed) {
            return;
        }
        _phase = Phase::Closed;
        _timerArmed = false;
        ++_timerGeneration;
        _timer.cancel();
        boost::system::error_code ignored;
        socket().close(ignored);
    }

    static constexpr std::size_t PLAIN_READ_BYTES = 16 * 1024;
    static constexpr std::size_t TLS_READ_BYTES = 4 * 1024;

    // Counted while the connection lives.
    struct LoopShare {
        explicit LoopShare(std::atomic<std::size_t>& counter) : count(counter) { ++count; }
        ~LoopShare() { --count; }
        LoopShare(const LoopShare&) = delete;
        LoopShare& operator=(const LoopShare&) = delete;
        std::atomic<std::size_t>& count;
    };

    const ConnectionContext& _context;
    ConnectionRegistry::Ticket _ticket;
    LoopShare _loopShare;
    Stream _stream;
    asio::steady_timer _timer;
    HttpConversation _conversation;
    std::unique_ptr<std::array<char, TLS_READ_BYTES>> _tlsInput;
    std::string _output;
    Phase _phase = Phase::Handshake;
    bool _stopping = false;
    bool _timedOut = false;
    bool _timerArmed = false;
    bool _requestClockRunning = false;
    std::uint64_t _timerGeneration = 0;
    std::size_t _drained = 0;
    Clock::time_point _armedAt;   // what the timer is set for
    Clock::time_point _deadline;  // what the phase allows
    Clock::time_point _idleDeadline;
    Clock::time_point _requestDeadline;
};

}  // namespace quarzo
