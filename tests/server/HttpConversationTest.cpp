// One connection's HTTP/1.1 exchanges without a socket: framing, pipelining, refusals and the
// limits, as HttpConversation drives them for the transport (and for fuzzers).
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "HttpConversation.h"
#include "WireReplies.h"

namespace quarzo::test {
namespace {

// Echoes what it was asked, so a reply shows which request it answers.
HttpResponse echo(const HttpRequest& request) {
    if (request.path == "/boom") {
        throw std::runtime_error("boom");
    }
    return {
        200,
        "text/plain",
        fmt::format("{} {} {} [{}]", request.method, request.path, request.target, request.body),
        {}};
}

struct Fixture {
    explicit Fixture(ConversationSettings s = defaults()) : settings(std::move(s)) {}

    static ConversationSettings defaults() {
        ConversationSettings s;
        s.defaultHeaders = {{"Access-Control-Allow-Origin", "*"}};
        return s;
    }

    // Feeds `bytes` `chunk` bytes at a time (0: all at once) and gathers every reply text.
    std::string feed(const std::string& bytes, std::size_t chunk = 0) {
        std::string out;
        const std::size_t step = chunk == 0 ? std::max<std::size_t>(bytes.size(), 1) : chunk;
        for (std::size_t at = 0; at < bytes.size(); at += step) {
            const std::size_t size = std::min(step, bytes.size() - at);
            conversation.receive(bytes.data() + at, size);
            drain(out);
        }
        if (bytes.empty()) {
            drain(out);
        }
        return out;
    }

    void drain(std::string& out) {
        std::string reply;
        for (;;) {
            last = conversation.next(reply);
            out += reply;
            if (last != HttpConversation::Next::Write &&
                last != HttpConversation::Next::WriteInterim) {
                return;
            }
        }
    }

    HttpHandler handler = echo;
    ConversationSettings settings;
    HttpConversation conversation{handler, settings, "127.0.0.9"};
    HttpConversation::Next last = HttpConversation::Next::NeedBytes;
};

std::string get(const std::string& target, const std::string& extra = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: x\r\n" + extra + "\r\n";
}

struct Refusal {
    const char* name;
    std::string bytes;
    int status;
};

TEST(HttpConversation, RefusesBrokenOrOversizedRequestsWithTheStatusesClientsKnow) {
    std::string manyFields;
    for (int i = 0; i < 40; ++i) {
        manyFields += fmt::format("X-Field-{}: {}\r\n", i, std::string(500, 'v'));
    }
    const std::vector<Refusal> refusals = {
        {"not a request line", "garbage\r\n\r\n", 400},
        {"unknown method", "FOO /t HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"HTTP/2.0", "GET /t HTTP/2.0\r\nHost: x\r\n\r\n", 400},
        {"control byte in target", "GET /t\x01x HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"target over 8 KiB", get("/t?p=" + std::string(9000, 'a')), 414},
        {"request line past the header limit", "GET /t?p=" + std::string(20000, 'a'), 414},
        {"field over 8 KiB", get("/t", "X-Big: " + std::string(9000, 'b') + "\r\n"), 400},
        {"header block past its limit", get("/t", manyFields), 400},
        {"body over the limit",
         "POST /t HTTP/1.1\r\nHost: x\r\nContent-Length: 20000\r\n\r\n" + std::string(20000, 'x'),
         413},
        {"chunked body over the limit",
         "POST /t HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n4e20\r\n" +
             std::string(20000, 'x') + "\r\n0\r\n\r\n",
         413},
        {"length not a number", "POST /t HTTP/1.1\r\nHost: x\r\nContent-Length: abc\r\n\r\n", 400},
    };
    for (const Refusal& refusal : refusals) {
        Fixture f;
        std::string text = f.feed(refusal.bytes);
        const auto replies = takeReplies(text);
        ASSERT_EQ(replies.size(), 1u) << refusal.name;
        EXPECT_EQ(replies[0].status, refusal.status) << refusal.name;
        EXPECT_EQ(replies[0].body, fmt::format(R"({{"ret":{},"error":"refused"}})", refusal.status))
            << refusal.name;
        EXPECT_EQ(replies[0].headers.at("content-type"), "application/json") << refusal.name;
        EXPECT_EQ(replies[0].headers.at("connection"), "close") << refusal.name;
        EXPECT_EQ(replies[0].headers.at("access-control-allow-origin"), "*") << refusal.name;
        EXPECT_EQ(f.last, HttpConversation::Next::WriteThenClose) << refusal.name;
        // Nothing after a broken request is answered: its bytes cannot be trusted to frame one.
        EXPECT_EQ(f.feed(get("/after")), "") << refusal.name;
        EXPECT_EQ(f.last, HttpConversation::Next::Closed) << refusal.name;
    }
}

struct Feeding {
    const char* name;
    std::size_t chunk;
};

TEST(HttpConversation, PipelinedRequestsEachGetTheirOwnReplyInOrder) {
    for (const int count : {2, 5, 50}) {
        for (const Feeding feeding : {Feeding{"at once", 0}, Feeding{"byte by byte", 1},
                                      Feeding{"seven bytes at a time", 7}}) {
            std::string bytes;
            for (int i = 0; i < count; ++i) {
                const std::string tag = fmt::format("tag{}", i);
                const std::string last = i + 1 == count ? "Connection: close\r\n" : "";
                switch (i % 3) {
                    case 0:
                        bytes += get("/t?" + tag, last);
                        break;
                    case 1:
                        bytes += fmt::format("POST /t HTTP/1.1\r\nContent-Length: {}\r\n{}\r\n{}",
                                             tag.size(), last, tag);
                        break;
                    default:
                        bytes += fmt::format(
                            "POST /t HTTP/1.1\r\nTransfer-Encoding: chunked\r\n{}\r\n{:x}\r\n{}"
                            "\r\n0\r\n\r\n",
                            last, tag.size(), tag);
                        break;
                }
            }
            Fixture f;
            std::string text = f.feed(bytes, feeding.chunk);
            const auto replies = takeReplies(text);
            ASSERT_EQ(replies.size(), static_cast<std::size_t>(count))
                << count << " " << feeding.name;
            for (int i = 0; i < count; ++i) {
                const std::string tag = fmt::format("tag{}", i);
                const std::string& body = replies[static_cast<std::size_t>(i)].body;
                EXPECT_NE(body.find(i % 3 == 0 ? "?" + tag : "[" + tag + "]"), std::string::npos)
                    << "reply " << i << " of " << count << " " << feeding.name << ": " << body;
            }
            EXPECT_EQ(text, "") << "bytes after the last reply";
            EXPECT_EQ(f.last, HttpConversation::Next::WriteThenClose);
        }
    }
}

struct KeepAliveCase {
    const char* name;
    std::string bytes;
    bool keepsAlive;
};

TEST(HttpConversation, KeepAliveFollowsTheRequest) {
    const std::vector<KeepAliveCase> cases = {
        {"HTTP/1.1", get("/t"), true},
        {"HTTP/1.1 asking to close", get("/t", "Connection: close\r\n"), false},
        {"HTTP/1.0", "GET /t HTTP/1.0\r\n\r\n", false},
        {"HTTP/1.0 asking to keep", "GET /t HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true},
    };
    for (const KeepAliveCase& c : cases) {
        Fixture f;
        std::string text = f.feed(c.bytes);
        const auto replies = takeReplies(text);
        ASSERT_EQ(replies.size(), 1u) << c.name;
        EXPECT_EQ(replies[0].head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << c.name;
        if (c.keepsAlive) {
            EXPECT_EQ(replies[0].headers.at("keep-alive"), "timeout=5, max=1000") << c.name;
            EXPECT_EQ(replies[0].headers.count("connection"), 0u) << c.name;
            EXPECT_EQ(f.last, HttpConversation::Next::NeedBytes) << c.name;
        } else {
            EXPECT_EQ(replies[0].headers.at("connection"), "close") << c.name;
            EXPECT_EQ(f.last, HttpConversation::Next::WriteThenClose) << c.name;
        }
    }
}

TEST(HttpConversation, HeadGetsTheLengthButNoBody) {
    Fixture f;
    const std::string text = f.feed("HEAD /t HTTP/1.1\r\nHost: x\r\n\r\n");
    const std::string body = "HEAD /t /t []";
    EXPECT_NE(text.find(fmt::format("Content-Length: {}\r\n", body.size())), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n") << text;
}

TEST(HttpConversation, ExpectContinueIsAnsweredOnceBeforeTheBody) {
    Fixture f;
    const std::string head =
        "POST /t HTTP/1.1\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n";
    EXPECT_EQ(f.feed(head), "HTTP/1.1 100 Continue\r\n\r\n");
    EXPECT_EQ(f.last, HttpConversation::Next::NeedBytes);
    EXPECT_TRUE(f.conversation.midRequest());
    EXPECT_EQ(f.feed("ab"), "") << "a second 100 Continue";
    std::string text = f.feed("cde");
    const auto replies = takeReplies(text);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].body, "POST /t /t [abcde]");
}

TEST(HttpConversation, ConnectionClosesAfterItsAllowanceOfRequests) {
    ConversationSettings settings = Fixture::defaults();
    settings.maxRequests = 3;
    Fixture f(settings);
    std::string text = f.feed(get("/1") + get("/2") + get("/3") + get("/4"));
    const auto replies = takeReplies(text);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[1].headers.at("keep-alive"), "timeout=5, max=3");
    EXPECT_EQ(replies[2].headers.at("connection"), "close");
    EXPECT_EQ(f.last, HttpConversation::Next::WriteThenClose);
}

TEST(HttpConversation, AFailingHandlerGetsA500AndTheConnectionGoesOn) {
    Fixture f;
    std::string text = f.feed(get("/boom") + get("/fine"));
    const auto replies = takeReplies(text);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].status, 500);
    EXPECT_EQ(replies[0].body, R"({"ret":500,"error":"internal error"})");
    EXPECT_EQ(replies[1].status, 200);
    EXPECT_EQ(f.last, HttpConversation::Next::NeedBytes);
}

TEST(HttpConversation, PathIsPercentDecodedButAPlusStaysAPlus) {
    Fixture f;
    std::string text = f.feed(get("/a%2Fb+c%zz?x=%41"));
    const auto replies = takeReplies(text);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].body, "GET /a/b+c%zz /a%2Fb+c%zz?x=%41 []");
}

TEST(HttpConversation, KnowsWhetherARequestIsUnderWay) {
    Fixture f;
    EXPECT_FALSE(f.conversation.midRequest());
    f.feed("\r\n");
    EXPECT_FALSE(f.conversation.midRequest()) << "an empty line before a request is no request";
    f.feed("GET /t HT");
    EXPECT_TRUE(f.conversation.midRequest());
    std::string text = f.feed("TP/1.1\r\n\r\n");
    EXPECT_EQ(takeReplies(text).size(), 1u);
    EXPECT_FALSE(f.conversation.midRequest());
}

TEST(HttpConversation, ATimedOutRequestIsTold408AndTheConnectionCloses) {
    Fixture f;
    f.feed("GET /t HTTP/1.1\r\nX-Slow: 1\r\n");
    std::string text = f.conversation.timeoutReply();
    const auto replies = takeReplies(text);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, 408);
    EXPECT_EQ(replies[0].headers.at("connection"), "close");
    EXPECT_EQ(replies[0].headers.at("access-control-allow-origin"), "*");
    EXPECT_EQ(f.feed("\r\n"), "");
    EXPECT_EQ(f.last, HttpConversation::Next::Closed);
}

}  // namespace
}  // namespace quarzo::test
