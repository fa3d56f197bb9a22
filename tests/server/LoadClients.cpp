/*
 * Runs many TCP client connections on one thread through a single epoll instance. connectAll opens
 * sockets in batches and calls poll, which hands each event to onEvent; that settles the connect,
 * runs the callback and passes incoming data to readFrom, where whole replies are cut from the
 * buffer and counted. Each epoll event carries an index into _connections, so that vector must
 * keep its size and order. Failures end in markClosed, which leaves the entry in place with its
 * closed flag set. Text from stdin gathers in _stdin until stdinSaid takes it.
 */
#include "LoadClients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "WireReplies.h"

namespace quarzo::test {
namespace {

using Clock = std::chrono::steady_clock;

in_addr sourceAddress(int index) {
    in_addr address{};
    address.s_addr = htonl((127u << 24) | (1u << 16) | static_cast<unsigned>(index + 1));
    return address;
}

int connectFrom(in_addr source, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    const int on = 1;
    // The port is picked at connect time, per destination, so 10,000 connections do not use up
    // the ephemeral ports that bind() alone would reserve.
    setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr = source;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A non-blocking connect normally reports EINPROGRESS, which counts as success here; the real
    // outcome arrives later as an epoll event.
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// At least one address is kept because connectAll uses the number as a divisor.
LoadClients::LoadClients(int port, int count, int addresses)
    : _port(port),
      _addresses(addresses < 1 ? 1 : addresses),
      _epoll(epoll_create1(EPOLL_CLOEXEC)),
      _connections(static_cast<std::size_t>(count)) {}

LoadClients::~LoadClients() {
    for (LoadConnection& c : _connections) {
        markClosed(c);
    }
    close(_epoll);
}

void LoadClients::connectAll(Clock::time_point giveUp, int batch,
                             const std::function<void(LoadConnection&)>& onConnected) {
    _onConnected = onConnected;
    std::size_t next = 0;
    while ((next < _connections.size() || _connecting > 0) && Clock::now() < giveUp &&
           !stdinClosed()) {
        while (next < _connections.size() && _connecting < batch) {
            LoadConnection& c = _connections[next];
            // Addresses are dealt in turn: with 3 of them, connection 4 gets index 1, which is
            // 127.1.0.2.
            c.fd = connectFrom(sourceAddress(static_cast<int>(next) % _addresses), _port);
            c.started = Clock::now();
            if (c.fd < 0) {
                // This socket never reached epoll or _connecting, so the failure is counted here
                // and onEvent will not see it.
                c.closed = true;
                ++_failedConnects;
            } else {
                epoll_event event{};
                event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP;
                event.data.u32 = static_cast<std::uint32_t>(next);
                epoll_ctl(_epoll, EPOLL_CTL_ADD, c.fd, &event);
                ++_connecting;
            }
            ++next;
        }
        // The short wait lets the loop check the deadline and stdin again even when no socket has
        // news.
        poll(100);
    }
}

void LoadClients::poll(int ms) {
    epoll_event events[256];
    const int n = epoll_wait(_epoll, events, 256, ms);
    for (int i = 0; i < n; ++i) {
        onEvent(_connections[events[i].data.u32], events[i].events);
    }
}

void LoadClients::onEvent(LoadConnection& c, std::uint32_t events) {
    // An earlier event of the same batch may have closed this connection, for instance through a
    // send in the callback.
    if (c.closed) {
        return;
    }
    if (!c.connected && (events & (EPOLLOUT | EPOLLERR | EPOLLHUP))) {
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &size);
        --_connecting;
        if (error != 0) {
            markClosed(c);
            ++_failedConnects;
            return;
        }
        c.connected = true;
        epoll_event event{};
        // EPOLLOUT is dropped once connected: an idle socket is nearly always writable and would
        // wake every wait at once.
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.u32 = static_cast<std::uint32_t>(&c - _connections.data());
        epoll_ctl(_epoll, EPOLL_CTL_MOD, c.fd, &event);
        if (_onConnected) {
            _onConnected(c);
        }
    }
    // The closed flag is tested again because the callback may have sent and failed.
    if (c.connected && !c.closed && (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) {
        readFrom(c);
    }
}

void LoadClients::send(LoadConnection& c, const std::string& text) {
    if (c.closed || !c.connected) {
        return;
    }
    // No unsent rest is kept, so a short write closes the connection; texts must fit the socket
    // buffer. MSG_NOSIGNAL turns a broken pipe into an error instead of a SIGPIPE.
    if (::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) {
        markClosed(c);
    }
}

bool LoadClients::stdinClosed() {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (::poll(&in, 1, 0) > 0) {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            return true;
        }
        _stdin.append(buffer, static_cast<std::size_t>(n));
    }
    return false;
}

bool LoadClients::stdinSaid(const std::string& word) {
    // Only text already gathered by stdinClosed is searched, and anything before the match is
    // dropped too: looking for "go" in "a\ngo\nb" leaves "b".
    const std::size_t at = _stdin.find(word + "\n");
    if (at == std::string::npos) {
        return false;
    }
    _stdin.erase(0, at + word.size() + 1);
    return true;
}

void LoadClients::readFrom(LoadConnection& c) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            c.in.append(buffer, static_cast<std::size_t>(n));
            for (const WireReply& reply : takeReplies(c.in)) {
                if (c.replies++ == 0) {
                    c.firstReplyMs =
                        std::chrono::duration<double, std::milli>(Clock::now() - c.started).count();
                }
                c.lastStatus = reply.status;
            }
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            markClosed(c);
        }
        return;
    }
}

void LoadClients::markClosed(LoadConnection& c) {
    // The guard makes repeated calls harmless, which the destructor relies on. The fd keeps its
    // old number, so closed is the flag to test.
    if (!c.closed && c.fd >= 0) {
        epoll_ctl(_epoll, EPOLL_CTL_DEL, c.fd, nullptr);
        close(c.fd);
    }
    c.closed = true;
}

}  // namespace quarzo::test
