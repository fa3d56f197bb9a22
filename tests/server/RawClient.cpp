/*
 * Drives one TCP connection at the level of raw bytes. The constructor either connects or leaves
 * `_fd` at -1, which the other methods check before they use the socket. Both readers turn their
 * timeout into a single deadline and poll before each recv, so a silent server cannot hold them
 * much beyond it. One stops when the connection ends, the other once takeReplies has counted
 * enough whole replies.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "WireReplies.h"

namespace quarzo::test {
namespace {

// Waits for bytes; false at the deadline.
bool waitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A negative timeout would make poll wait without limit, so a passed deadline has to be caught
    // first.
    if (left.count() <= 0) {
        return false;
    }
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, static_cast<int>(left.count())) > 0;
}

}  // namespace

RawClient::RawClient(int port, const std::string& source) {
    _fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the system choose one when only the source address is bound.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Requests written a byte at a time must leave at once, not wait on delayed ACKs.
    const int on = 1;
    setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (_fd < 0 || bind(_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (_fd >= 0) {
            close(_fd);
        }
        _fd = -1;
    }
}

RawClient::~RawClient() {
    if (_fd >= 0) {
        close(_fd);
    }
}

bool RawClient::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (_fd >= 0 && sent < bytes.size()) {
        // The call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
        // a closed connection into an error instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return _fd >= 0;
}

std::string RawClient::readUntilClosed(std::chrono::milliseconds timeout, bool* closed) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text;
    bool ended = false;
    while (_fd >= 0 && waitReadable(_fd, deadline)) {
        char buffer[4096];
        const ssize_t n = recv(_fd, buffer, sizeof buffer, 0);
        // Zero means the peer closed and a negative result is an error such as a reset. Both count
        // as closed, while a timeout leaves `ended` false.
        if (n <= 0) {
            ended = true;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (closed != nullptr) {
        *closed = ended;
    }
    return text;
}

std::string RawClient::readReplies(std::size_t replies, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text;
    std::string rest;
    std::size_t whole = 0;
    while (whole < replies && _fd >= 0 && waitReadable(_fd, deadline)) {
        char buffer[4096];
        const ssize_t n = recv(_fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        rest.append(buffer, static_cast<std::size_t>(n));
        // Whole replies are taken out of `rest` and a partial one waits there for the next chunk,
        // so none is counted twice. `text` keeps everything for the caller.
        whole += takeReplies(rest).size();
    }
    return text;
}

}  // namespace quarzo::test
