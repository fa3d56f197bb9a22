#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/core/Task.h"

namespace engine {

class Engine;

// How one request ended: a transport failure (no reply: refused, timed out, TLS failure, a
// refused URL) with its error text, or a reply of any HTTP status with its body.
struct HttpResult {
    bool replied = false;
    std::string error;  // transport failure only
    long status = 0;    // reply only
    std::string body;   // reply only

    bool isTransportFailure() const { return !replied; }
};

// Name/value pairs of a URL-encoded form, sent in this order.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

struct HttpOptions {
    long connectTimeoutMs = 10'000;
    // The whole request, connection included: a hung server ends as a transport failure.
    long totalTimeoutMs = 30'000;
    // A longer reply is cut off and ends as a transport failure.
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
};

// HTTP GET and form POST on libcurl's multi interface, driven once per frame from the main loop
// (no threads): a request returns a Future that a deferred task co_awaits. TLS peer and host
// verification stay on; plain http:// is accepted only for loopback hosts, any other plain URL
// fails at once as a transport failure. Redirects are not followed.
class HttpClient : public Subsystem {
  public:
    explicit HttpClient(HttpOptions options = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The engine's client, installed on first use.
    static HttpClient& of(Engine& engine);

    Future<HttpResult> get(const std::string& url);
    Future<HttpResult> postForm(const std::string& url, const HttpForm& form);

    // Moves every transfer on without blocking and fulfils the finished ones. The engine calls
    // it after the frame's updates, so a task resumes in the frame its reply was read.
    void poll();
    void afterUpdate() override { poll(); }
    // Blocks until a transfer's socket has something to do or `milliseconds` passed; for a
    // headless run that waits for its replies (never within a frame of the game).
    void waitForActivity(int milliseconds);

    std::size_t inFlight() const;
    const HttpOptions& options() const { return options_; }
    void setOptions(const HttpOptions& options) { options_ = options; }

    // "application/x-www-form-urlencoded" body: every byte outside A-Z a-z 0-9 - . _ ~ as %XX.
    static std::string encodeForm(const HttpForm& form);
    // Empty when the URL may be requested; otherwise why not (scheme, plain HTTP off loopback).
    static std::string refusalReason(std::string_view url);

  private:
    struct Transfer;
    Future<HttpResult> start(const std::string& url, const HttpForm* form);

    HttpOptions options_;
    struct Multi;
    std::unique_ptr<Multi> multi_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

// Requests on the current engine's client.
Future<HttpResult> httpGet(const std::string& url);
Future<HttpResult> httpPostForm(const std::string& url, const HttpForm& form);

}  // namespace engine
