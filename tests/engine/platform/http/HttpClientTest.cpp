/*
 * Runs the HTTP client against small servers on the local machine and checks what reaches each
 * side. A request returns a future, and the tests run engine frames until it is ready, either
 * through await or through a task that waits on the reply. The cases keep apart two outcomes: a
 * server that answered, whatever its status, and a transfer that failed and left an error text.
 * The rest cover form encoding, URL rules, certificates, size limits and parallel requests.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <memory>
#include <thread>

#include "ScriptedHttpServer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HttpClient.h"

using namespace engine;
using testing_http::Action;
using testing_http::Request;
using testing_http::ScriptedHttpServer;

namespace {

// An empty component, needed only because a task is started on one.
struct Host : Component {};

class HttpClientTest : public ::testing::Test {
  protected:
    // Runs frames until the future is ready; fails the test after `wallSeconds` of real time.
    HttpResult await(Future<HttpResult> future, double wallSeconds = 5.0) {
        // The limit uses the real clock because the servers answer in real time, while the
        // engine's clock moves by 1/60 s per loop however long that loop takes.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!future.ready() && std::chrono::steady_clock::now() < deadline) {
            engine.manualClock()->advance(1.0 / 60.0);
            engine.frame();
        }
        EXPECT_TRUE(future.ready()) << "no result within " << wallSeconds << " s";
        // The value is read only when ready. After a timeout an empty result is returned, so the
        // test fails with a message instead of reading a value that is not there.
        return future.ready() ? future.value() : HttpResult{};
    }
    HttpClient& client() { return HttpClient::of(engine); }

    Engine engine;
};

TEST_F(HttpClientTest, ReplyOfAnyStatusCarriesStatusAndBody) {
    struct Case {
        int status;
        std::string body;
    };
    for (const Case& c :
         {Case{200, "{\"time\":\"2024-03-05 10:20:30\"}"}, Case{404, "<html>not here</html>"},
          Case{502, "Bad gateway"}, Case{200, ""}}) {
        // A new server for each case keeps the request count at one. The last case, status 200
        // with an empty body, shows that an empty body still counts as a reply.
        ScriptedHttpServer server([&](const Request&) { return Action::reply(c.body, c.status); });
        const HttpResult result = await(client().get(server.baseUrl() + "/quarzo/time?uid=0"));
        EXPECT_TRUE(result.replied) << result.error;
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.body);
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].method, "GET");
        EXPECT_EQ(server.requests()[0].target, "/quarzo/time?uid=0");
    }
}

TEST_F(HttpClientTest, PostSendsTheFormEncodedInOrder) {
    ScriptedHttpServer server([](const Request&) { return Action::reply("ok"); });
    // The values cover the encoding rules: a space becomes %20 and not a plus, a real plus becomes
    // %2B, and separators inside a value are escaped so they cannot split the form. The two bytes
    // C3 A9 are escaped one by one, while ~ - . _ pass unchanged.
    const HttpForm form{{"gem", "0"},
                        {"uname", "a b:c&d=e+f"},
                        {"dress", "{\"1\":[1,4]}"},
                        {"note", "\xC3\xA9~-._"}};
    const HttpResult result = await(client().postForm(server.baseUrl() + "/snapshot?uid=7", form));
    ASSERT_TRUE(result.replied) << result.error;
    ASSERT_EQ(server.requests().size(), 1u);
    const Request request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/snapshot?uid=7");
    EXPECT_EQ(
        request.body,
        "gem=0&uname=a%20b%3Ac%26d%3De%2Bf&dress=%7B%221%22%3A%5B1%2C4%5D%7D&note=%C3%A9~-._");
}

TEST_F(HttpClientTest, TransportFailuresEndWithErrorText) {
    struct Case {
        const char* what;
        Action action;
    };
    HttpOptions options;
    options.connectTimeoutMs = 500;
    // Sits well below both the late reply's 3 s delay and the 2 s bound checked in the loop. A
    // result inside that bound can therefore come only from the timeout or the dropped connection,
    // not from waiting for the reply.
    options.totalTimeoutMs = 600;
    client().setOptions(options);
    Action late = Action::reply("late");
    late.delayMs = 3000;
    for (const Case& c :
         {Case{"dropped connection", Action::close()}, Case{"hung server", Action::hang()},
          Case{"reply after the timeout", late}}) {
        ScriptedHttpServer server([&](const Request&) { return c.action; });
        const auto started = std::chrono::steady_clock::now();
        const HttpResult result = await(client().get(server.baseUrl() + "/login?uid=0"));
        EXPECT_FALSE(result.replied) << c.what;
        EXPECT_FALSE(result.error.empty()) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.what;
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportFailure) {
    const int port = testing_http::unusedPort();
    const HttpResult result = await(client().get("http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_FALSE(result.replied);
    // Leaves out the first letter so that both "Connect" and "connect" match.
    EXPECT_NE(result.error.find("onnect"), std::string::npos) << result.error;
}

TEST_F(HttpClientTest, PlainHttpOnlyToLoopback) {
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/quarzo", true},
        {"http://127.1.2.3/quarzo", true},
        {"http://localhost:9/x", true},
        {"http://[::1]:9/x", true},
        {"https://games.example.com/quarzo", true},
        {"http://games.example.com/quarzo", false},
        {"http://127.0.0.1@games.example.com/quarzo", false},
        {"http://10.0.0.1/quarzo", false},
        {"http://[::ffff:10.0.0.1]/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpClient::refusalReason(c.url).empty(), c.allowed) << c.url;
        // Only refused addresses are passed to get(), so the test never contacts an outside host.
        if (!c.allowed) {
            const Future<HttpResult> future = client().get(c.url);
            ASSERT_TRUE(future.ready()) << "a refused URL fails at once: " << c.url;
            EXPECT_FALSE(future.value().replied);
            EXPECT_FALSE(future.value().error.empty());
        }
    }
    // A refused request must not linger among the running ones.
    EXPECT_EQ(client().inFlight(), 0u);
}

// A TLS server whose certificate nobody trusts: the client must refuse it.
struct SelfSignedTlsServer {
    SelfSignedTlsServer() {
        key.reset(EVP_EC_gen("P-256"));
        cert.reset(X509_new());
        // The field counts from zero, so 2 means an X.509 version 3 certificate.
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        // Valid from an hour ago to an hour ahead, so the dates give the client no reason to
        // refuse it.
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
        X509_set_pubkey(cert.get(), key.get());
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Using the subject as issuer, and signing with the certificate's own key, makes it
        // self-signed. The signature covers the other fields, so it has to come last.
        X509_set_issuer_name(cert.get(), name);
        X509_sign(cert.get(), key.get(), EVP_sha256());
        server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
        server->Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secret", "text/plain");
        });
        // Binding before the thread starts means the port number is already known here and can be
        // read without waiting for the listener.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        // Holds the constructor until the server is listening, so that a test neither connects nor
        // tears it down too early.
        while (!server->is_running())
            std::this_thread::yield();
    }
    ~SelfSignedTlsServer() {
        // Makes listen_after_bind return; without it the join below would wait forever.
        server->stop();
        thread.join();
    }
    struct KeyFree {
        void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    };
    struct CertFree {
        void operator()(X509* c) const { X509_free(c); }
    };
    // The key and certificate are declared before the server, so they are destroyed after it.
    std::unique_ptr<EVP_PKEY, KeyFree> key;
    std::unique_ptr<X509, CertFree> cert;
    std::unique_ptr<httplib::SSLServer> server;
    int port = 0;
    std::thread thread;
};

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    SelfSignedTlsServer tls;
    const HttpResult result =
        await(client().get("https://127.0.0.1:" + std::to_string(tls.port) + "/"));
    EXPECT_FALSE(result.replied) << "status " << result.status;
    EXPECT_TRUE(result.body.empty());
    // Being refused is not enough: the error must name the certificate, or a plain connection
    // failure would pass too.
    EXPECT_NE(result.error.find("certificate"), std::string::npos) << result.error;
}

TEST_F(HttpClientTest, OversizedReplyIsCutOff) {
    HttpOptions options;
    // The reply of 5000 bytes is five times this limit. The whole transfer then counts as failed,
    // and no partial body is handed out.
    options.maxBodyBytes = 1000;
    client().setOptions(options);
    ScriptedHttpServer server([](const Request&) { return Action::reply(std::string(5000, 'x')); });
    const HttpResult result = await(client().get(server.baseUrl() + "/"));
    EXPECT_FALSE(result.replied);
    EXPECT_TRUE(result.body.empty());
}

// Takes the URL by value because the coroutine outlives the expression that starts it. The two
// pointers must stay valid until it finishes. The frame number is written last, so once it is set
// the result is complete.
Task fetchInto(std::string url, HttpResult* out, long long* frameOfReply) {
    *out = co_await httpGet(url);
    *frameOfReply = engine::time().frameCount;
}

TEST_F(HttpClientTest, ADeferredTaskAwaitsTheReply) {
    ScriptedHttpServer server([](const Request& r) { return Action::reply("echo " + r.target); });
    Host& host = GameObject::create("host").addComponent<Host>();
    HttpResult result;
    // Frame counts are not negative, so -1 marks a task that has not finished, and the loop below
    // waits for it to change.
    long long frame = -1;
    host.startTask(fetchInto(server.baseUrl() + "/a?b=c", &result, &frame));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (frame < 0 && std::chrono::steady_clock::now() < deadline) {
        engine.manualClock()->advance(1.0 / 60.0);
        engine.frame();
    }
    ASSERT_GE(frame, 1);
    EXPECT_TRUE(result.replied);
    EXPECT_EQ(result.body, "echo /a?b=c");
}

TEST_F(HttpClientTest, ManyRequestsRunSideBySide) {
    ScriptedHttpServer server([](const Request& r) { return Action::reply(r.target); });
    // All 20 requests are started before the first is awaited. They may finish in any order, and
    // each future must still hold the reply to its own path.
    std::vector<Future<HttpResult>> futures;
    for (int i = 0; i < 20; ++i)
        futures.push_back(client().get(server.baseUrl() + "/n" + std::to_string(i)));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(await(futures[static_cast<size_t>(i)]).body, "/n" + std::to_string(i));
}

}  // namespace
