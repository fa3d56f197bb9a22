// The fault proxy between a raw client and a scripted loopback server: what each fault does to
// one exchange, what reaches the server, and what the schedule draws.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

#include "FaultProxy.h"
#include "ScriptedHttpServer.h"

namespace quarzo::testing_faults {
namespace {

// The number in the body gives the Corrupt case digits that damage could turn into a different id.
constexpr const char* kBody = R"({"id_in_server":12345})";

struct Received {
    std::string bytes;
    bool reset = false;  // the connection ended in a reset rather than a close
};

// Bytes of `messages` whole replies at the start of `bytes` (each framed by Content-Length),
// or 0 while they are not all there.
std::size_t wholeReplies(const std::string& bytes, int messages) {
    // Start of the next reply. For a body of 22 bytes it moves to the blank line's position + 4 +
    // 22, which is where a duplicated reply has to begin.
    std::size_t at = 0;
    for (int i = 0; i < messages; ++i) {
        const std::size_t headEnd = bytes.find("\r\n\r\n", at);
        const std::size_t length = bytes.find("Content-Length: ", at);
        // A Content-Length found beyond the end of this head belongs to something later, so the
        // reply counts as not there yet.
        if (headEnd == std::string::npos || length == std::string::npos || length > headEnd)
            return 0;
        // 16 is the length of "Content-Length: "; stoul stops at the carriage return behind the
        // digits.
        at = headEnd + 4 + std::stoul(bytes.substr(length + 16));
        if (at > bytes.size())
            return 0;
    }
    return at;
}

// One request on a fresh connection; reads until `messages` whole replies came, the peer
// closed, or 5 s.
Received exchange(int port, const std::string& path, int messages) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The limit holds for each recv. When it runs out, recv fails with an error other than
    // ECONNRESET, so the loop ends with reset still false, as after a close.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Received received;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return received;
    }
    const std::string request = "GET " + path + "?uid=1 HTTP/1.1\r\nHost: x\r\n\r\n";
    // MSG_NOSIGNAL turns a send to a closed connection into an error return; otherwise SIGPIPE
    // could end the whole test process.
    EXPECT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    char chunk[4096];
    // Stops as soon as the replies are complete, so a connection that is kept open does not cost
    // the full timeout. A truncated reply never completes and is read until the connection ends.
    while (wholeReplies(received.bytes, messages) == 0) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == ECONNRESET)
            received.reset = true;
        if (n <= 0)
            break;
        received.bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return received;
}

// A path whose first request the schedule gives `fault`.
std::string pathMeeting(const FaultSchedule& schedule, Fault fault) {
    // The search has no upper limit, so it must be asked only for a fault the schedule can draw.
    for (int i = 0;; ++i) {
        const std::string path = "/quarzo/p" + std::to_string(i);
        if (FaultProxy::faultFor(schedule, path, 0) == fault)
            return path;
    }
}

// Takes one undisturbed reply as the yardstick, then sends one request per fault and compares the
// bytes received, the requests that reached the server and the proxy's own counters. The byte
// comparisons need the scripted server to answer identically each time.
TEST(FaultProxy, EachFaultDoesWhatItSaysToOneExchange) {
    testing_http::ScriptedHttpServer upstream(
        [](const testing_http::Request&) { return testing_http::Action::reply(kBody); });
    std::string whole;
    {
        FaultProxy clean(upstream.port(), FaultSchedule{.seed = 9, .faultShare = 0});
        whole = exchange(clean.port(), "/quarzo/time", 1).bytes;
        ASSERT_NE(whole.find(kBody), std::string::npos) << whole;
        EXPECT_EQ(clean.injected(Fault::None), 1);
    }
    // A share of 1 leaves no request unhurt, and equal limits fix the delay at 30 ms, far below
    // the client's timeout.
    const FaultSchedule always{.seed = 9, .faultShare = 1, .minDelayMs = 30, .maxDelayMs = 30};
    struct Case {
        Fault fault;
        // Requests that must reach the server: 2 for Duplicate, 0 for Reset and ServerError, which
        // the proxy deals with alone, and 1 where only the reply suffers.
        std::size_t serverSees;
    };
    for (const Case c : {Case{Fault::Delay, 1}, Case{Fault::Drop, 1}, Case{Fault::Truncate, 1},
                         Case{Fault::Duplicate, 2}, Case{Fault::Corrupt, 1}, Case{Fault::Reset, 0},
                         Case{Fault::ServerError, 0}}) {
        SCOPED_TRACE(faultName(c.fault));
        const std::string path = pathMeeting(always, c.fault);
        // The server is shared by all cases, so only the growth of its request list counts.
        const std::size_t before = upstream.requests().size();
        // A new proxy per case starts its counters at zero, and its first request on the path is
        // the one pathMeeting looked up as number 0.
        FaultProxy proxy(upstream.port(), always);
        const bool twice = c.fault == Fault::Duplicate;
        const Received got = exchange(proxy.port(), path, twice ? 2 : 1);
        EXPECT_EQ(upstream.requests().size() - before, c.serverSees);
        EXPECT_EQ(proxy.requests(), 1);
        EXPECT_EQ(proxy.injected(c.fault), 1);
        switch (c.fault) {
            case Fault::Delay:
                EXPECT_EQ(got.bytes, whole);
                break;
            case Fault::Drop:
            case Fault::Reset:
                EXPECT_EQ(got.bytes, "");
                // Neither fault delivers a byte; only the way the connection ends tells them
                // apart.
                EXPECT_EQ(got.reset, c.fault == Fault::Reset);
                break;
            case Fault::Truncate:
                EXPECT_FALSE(got.bytes.empty());
                EXPECT_LT(got.bytes.size(), whole.size());
                EXPECT_EQ(whole.compare(0, got.bytes.size(), got.bytes), 0);
                break;
            case Fault::Duplicate:
                EXPECT_EQ(got.bytes, whole + whole);
                break;
            case Fault::Corrupt: {
                // Corruption must keep the length. The assertion also guards the loop, which
                // indexes both strings together.
                ASSERT_EQ(got.bytes.size(), whole.size());
                int changed = 0;
                for (std::size_t i = 0; i < whole.size(); ++i) {
                    if (got.bytes[i] == whole[i])
                        continue;
                    ++changed;
                    // If 12345 became 12945 the reply would still parse and give a wrong id. A
                    // non-digit in its place leaves damage that can be noticed.
                    EXPECT_FALSE(got.bytes[i] >= '0' && got.bytes[i] <= '9')
                        << "a corrupted byte never makes another number";
                }
                EXPECT_GE(changed, 1);
                EXPECT_LE(changed, 3);
                break;
            }
            case Fault::ServerError:
                EXPECT_EQ(got.bytes.compare(0, 10, "HTTP/1.1 5"), 0) << got.bytes;
                EXPECT_EQ(got.bytes.find(kBody), std::string::npos);
                break;
            case Fault::None:
                break;
        }
    }
}

TEST(FaultProxy, TheScheduleHurtsItsShareWithEveryKindAndRepeatsPerSeed) {
    const FaultSchedule half{.seed = 5, .faultShare = 0.5};
    std::set<Fault> kinds;
    int hurt = 0;
    int differs = 0;
    constexpr int kRequests = 2000;
    for (int i = 0; i < kRequests; ++i) {
        const Fault fault = FaultProxy::faultFor(half, "/quarzo/report_booking", i);
        // The same schedule, path and request number must give the same fault, which pathMeeting
        // relies on too.
        EXPECT_EQ(fault, FaultProxy::faultFor(half, "/quarzo/report_booking", i));
        hurt += fault != Fault::None ? 1 : 0;
        kinds.insert(fault);
        differs += fault != FaultProxy::faultFor(FaultSchedule{.seed = 6, .faultShare = 0.5},
                                                 "/quarzo/report_booking", i)
                       ? 1
                       : 0;
    }
    // 1000 of 2000 with a margin of 100. The seed is fixed, so the count does not vary from run to
    // run.
    EXPECT_NEAR(hurt, kRequests / 2, kRequests / 20);
    // The set also holds Fault::None from the unhurt half, so kFaultKinds has to count None as a
    // kind.
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kFaultKinds));
    EXPECT_GT(differs, kRequests / 4) << "another seed, another schedule";
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(FaultProxy::faultFor(FaultSchedule{.seed = 5, .faultShare = 0}, "/x", i),
                  Fault::None);
}

}  // namespace
}  // namespace quarzo::testing_faults
