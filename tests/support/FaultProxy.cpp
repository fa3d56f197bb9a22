/*
 * Runs an HTTP proxy on loopback that damages traffic in a repeatable way. An accepting thread
 * hands each connection to a worker thread, which loops: read one whole request, number it among
 * the requests for its path, derive a fault from seed, path and number, then forward and answer
 * accordingly. The hash functions at the top make that choice a pure function, so thread timing
 * decides only which request gets which number. One mutex guards the path counters, the open
 * client sockets and the worker list. Shutdown has a fixed order: stop accepting, wake the blocked
 * workers, join them, close the descriptors.
 */
#include "FaultProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <stdexcept>

namespace quarzo::testing_faults {
namespace {

// This caps header block and body together at 1 MiB, so a peer that never ends its message cannot
// grow the buffer without limit.
constexpr std::size_t kMaxMessageBytes = 1 << 20;

std::uint64_t mix(std::uint64_t x) {
    // splitmix64's finaliser: every input bit reaches every output bit.
    x += 0x9e3779b97f4a7c15ULL;
    // A multiplication carries bits only upwards, so each xor-shift first brings the high bits
    // down to where the next product can spread them.
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// FNV-1a over the bytes. Unlike std::hash, its result does not depend on the standard library, so
// a seed gives the same schedule on every build.
std::uint64_t textHash(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // would end the whole process.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        // send may take only part of the bytes, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Content-Length of a header block, 0 when absent.
std::size_t contentLength(std::string_view head) {
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The leading line break keeps the match at the start of a header line, so a name that merely
    // ends in "content-length" is not taken.
    const std::size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    // The searched text is 17 characters long, so parsing starts right after the colon. strtoull
    // skips the blank and stops at the line end.
    return std::strtoull(lower.c_str() + at + 17, nullptr, 10);
}

// One whole HTTP message (header block and Content-Length body) from `fd`; `buffer` keeps
// bytes read past it (a pipelined next request). Nothing when the peer closes first.
std::optional<std::string> readMessage(int fd, std::string& buffer) {
    char chunk[16 * 1024];
    for (;;) {
        const std::size_t headEnd = buffer.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            // With the blank line found at offset 40 and a Content-Length of 10, the message is 40
            // + 4 + 10 = 54 bytes long.
            const std::size_t total =
                headEnd + 4 + contentLength(std::string_view(buffer).substr(0, headEnd + 2));
            if (total > kMaxMessageBytes)
                return std::nullopt;
            if (buffer.size() >= total) {
                std::string message = buffer.substr(0, total);
                buffer.erase(0, total);
                return message;
            }
        } else if (buffer.size() > kMaxMessageBytes) {
            return std::nullopt;
        }
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        // Zero means the peer closed, a negative value an error or the upstream timeout. Either
        // way an unfinished message is given up.
        if (n <= 0)
            return std::nullopt;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A server that stops answering must not hold the proxy's thread for long.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The request sent to the server on a connection of its own; its reply, or nothing.
std::optional<std::string> forward(int port, const std::string& request) {
    const int fd = connectTo(port);
    if (fd < 0)
        return std::nullopt;
    // This buffer lives for one exchange, so bytes after the first whole reply are dropped with
    // the connection.
    std::string buffer;
    std::optional<std::string> reply;
    if (sendAll(fd, request))
        reply = readMessage(fd, buffer);
    ::close(fd);
    return reply;
}

// Lingering for zero seconds makes the coming close send a reset instead of an orderly end. The
// close itself happens at the end of serve.
void resetAndClose(int fd) {
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

std::string gatewayPage(int status) {
    const std::string body =
        "<html><body><h1>" + std::to_string(status) + " Bad Gateway</h1></body></html>";
    return "HTTP/1.1 " + std::to_string(status) +
           " Bad Gateway\r\nContent-Type: text/html\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

const char* faultName(Fault fault) {
    // The order must match the Fault enumerators, whose values index this table.
    static const char* const names[kFaultKinds] = {"none",      "delay",   "drop",  "truncate",
                                                   "duplicate", "corrupt", "reset", "5xx"};
    return names[static_cast<int>(fault)];
}

Fault FaultProxy::faultFor(const FaultSchedule& schedule, std::string_view path, int index) {
    // The parts are folded in one at a time with a mix between them, so neighbouring request
    // numbers of one path get unrelated draws.
    const std::uint64_t draw =
        mix(schedule.seed ^ mix(textHash(path) ^ mix(static_cast<std::uint64_t>(index))));
    // The top 53 bits, which a double holds exactly, give a share from 0 up to but not including
    // 1. A faultShare of 0 therefore yields no faults and 1 leaves no request untouched.
    const double share = static_cast<double>(draw >> 11) / static_cast<double>(1ULL << 53);
    if (share >= schedule.faultShare)
        return Fault::None;
    // Mixed again because a draw that gets here is known to be a low one. The remainder of 0 to 6
    // plus 1 covers the seven kinds after None.
    return static_cast<Fault>(1 + mix(draw) % (kFaultKinds - 1));
}

FaultProxy::FaultProxy(int upstreamPort, FaultSchedule schedule)
    : upstreamPort_(upstreamPort), schedule_(schedule) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the system pick a free one; getsockname then reads back which it was.
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("FaultProxy: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // Started last, since the thread uses the listener and the wake pipe at once.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

FaultProxy::~FaultProxy() {
    stopping_ = true;
    // The acceptor sleeps in poll without a timeout, so the flag alone would not wake it.
    [[maybe_unused]] const ssize_t woken = ::write(wake_[1], "x", 1);
    // Joined before the clients are walked: after this no new client or worker can be added.
    acceptor_.join();
    {
        // Shutting a socket down ends a worker's blocked recv. The lock is released before the
        // joins because each worker needs it to leave.
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : clients_)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& worker : workers_)
        worker.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string FaultProxy::summary() const {
    std::string text;
    // Starts at 1 to skip None; kinds that never occurred are listed with 0.
    for (int kind = 1; kind < kFaultKinds; ++kind) {
        if (!text.empty())
            text += ' ';
        text += std::string(faultName(static_cast<Fault>(kind))) + "=" +
                std::to_string(counts_[kind].load());
    }
    return text;
}

void FaultProxy::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (stopping_ || (fds[1].revents & POLLIN))
            return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Held over both insertions, so a worker that finishes at once waits here and finds its
        // socket in the list when it removes it.
        std::lock_guard<std::mutex> lock(mutex_);
        clients_.push_back(client);
        workers_.emplace_back([this, client] { serve(client); });
    }
}

int FaultProxy::nextIndexOf(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns the count from before this request: 0 for the first of a path, 2 for the third.
    for (auto& [known, count] : pathCounts_)
        if (known == path)
            return count++;
    pathCounts_.emplace_back(path, 1);
    return 0;
}

void FaultProxy::serve(int client) {
    std::string buffer;
    bool open = true;
    while (open && !stopping_) {
        const std::optional<std::string> request = readMessage(client, buffer);
        if (!request)
            break;
        ++requests_;
        // For "GET /a/b?x=1 HTTP/1.1" the target starts at 4 and ends at the question mark, giving
        // "/a/b", so requests differing only in their query share one counter. Without a space,
        // npos + 1 wraps to 0.
        const std::size_t targetStart = request->find(' ') + 1;
        const std::size_t targetEnd = request->find_first_of("? ", targetStart);
        const std::string path = request->substr(targetStart, targetEnd - targetStart);
        const int index = nextIndexOf(path);
        const Fault fault = faultFor(schedule_, path, index);
        ++counts_[static_cast<int>(fault)];
        // Byte positions and sizes of this fault, from the same seeded stream.
        std::uint64_t draw =
            mix(schedule_.seed ^ mix(textHash(path) + static_cast<unsigned>(index)));
        // Each call advances the state, so the order of the calls below is part of what a seed
        // reproduces.
        const auto next = [&draw] { return draw = mix(draw); };

        if (fault == Fault::Reset) {
            resetAndClose(client);
            break;
        }
        if (fault == Fault::ServerError) {
            static constexpr int kStatuses[] = {500, 502, 503, 504};
            sendAll(client, gatewayPage(kStatuses[next() % 4]));
            break;
        }
        std::optional<std::string> reply = forward(upstreamPort_, *request);
        // The second forward runs after the first has finished and its reply is discarded; the
        // client gets the first reply twice.
        if (fault == Fault::Duplicate)
            forward(upstreamPort_, *request);
        // Without a reply from the server the connection closes whatever the fault, which has
        // already been counted.
        if (!reply)
            break;
        switch (fault) {
            case Fault::None:
                open = sendAll(client, *reply);
                break;
            case Fault::Delay: {
                // With 20 and 300 the span is 281, so the wait is 20 to 300 ms inclusive. The
                // minimum of 1 keeps the remainder defined when the limits are reversed.
                const int span = std::max(1, schedule_.maxDelayMs - schedule_.minDelayMs + 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(
                    schedule_.minDelayMs + static_cast<int>(next() % span)));
                open = sendAll(client, *reply);
                break;
            }
            case Fault::Drop:
                open = false;
                break;
            // A reply of 100 bytes is cut to 1 + (0 to 98), so 1 to 99 bytes go out.
            case Fault::Truncate:
                // At least one byte and at least one short (a reply is never under 2 bytes).
                sendAll(client, std::string_view(*reply).substr(
                                    0, 1 + next() % std::max<std::size_t>(reply->size() - 1, 1)));
                open = false;
                break;
            case Fault::Duplicate:
                // The connection stays open, so the second copy may be read as the answer to the
                // client's next request.
                open = sendAll(client, *reply + *reply);
                break;
            case Fault::Corrupt: {
                // Bytes that break what they land on and never make a digit, so a corrupted
                // reply can fail to parse but never carries another id than the server's.
                static constexpr char kGarbage[] = {'#', '{', '"', '\0', '\xff', '\r'};
                std::string hurt = *reply;
                // One to three writes; two may hit the same position, so fewer bytes can change.
                const int bytes = 1 + static_cast<int>(next() % 3);
                for (int i = 0; i < bytes; ++i)
                    hurt[next() % hurt.size()] = kGarbage[next() % sizeof kGarbage];
                sendAll(client, hurt);
                open = false;
                break;
            }
            case Fault::Reset:
            case Fault::ServerError:
                break;
        }
    }
    // Removal and close share the lock. Were the socket closed while still listed, its number
    // could be reused and the destructor would shut down a stranger's descriptor.
    std::lock_guard<std::mutex> lock(mutex_);
    clients_.erase(std::find(clients_.begin(), clients_.end(), client));
    ::close(client);
}

}  // namespace quarzo::testing_faults
