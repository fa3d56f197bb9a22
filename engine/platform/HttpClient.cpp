/*
 * Runs HTTP requests on one libcurl multi handle without a thread of its own. A request passes
 * through start(), which checks the URL, fills a heap-allocated Transfer and hands its easy handle
 * to the multi handle; the caller gets the future of the Transfer's promise. poll() then moves the
 * data, lets onData() collect the body, and turns a finished transfer into an HttpResult before
 * dropping it from transfers_. Nothing advances unless poll() is called again and again, and
 * waitForActivity() only sleeps between such calls. A refused URL or a failed start is reported
 * through the same future.
 */
#include "engine/platform/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

// The function-local static runs curl_global_init once, on the first call, however many clients
// are created, and curl_global_cleanup at program exit.
void ensureCurlGlobal() {
    static CurlGlobal global;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct UrlDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlStringDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

// libcurl's escape keeps exactly RFC 3986's unreserved characters and encodes every other byte
// as %XX; a null handle is allowed since curl 7.82.
void appendEncoded(std::string& out, std::string_view text) {
    std::unique_ptr<char, void (*)(void*)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free);
    // A null result means that libcurl could not allocate the escaped copy; throwing keeps a form
    // from being sent with a name or value left out.
    if (!escaped)
        throw std::bad_alloc();
    out += escaped.get();
}

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which a plain char above 0x7F may have.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// 127.0.0.0/8, ::1 and the name "localhost" (which libcurl itself resolves only to loopback).
bool isLoopbackHost(std::string host) {
    host = lowerCase(std::move(host));
    if (host == "localhost")
        return true;
    // libcurl returns an IPv6 host in its URL brackets, which inet_pton does not accept: "[::1]"
    // becomes "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

// Parses with libcurl's own parser, so the host checked is the host the transfer connects to.
std::unique_ptr<CURLU, UrlDeleter> parseUrl(std::string_view url, std::string& why) {
    std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
    const std::string text(url);
    // Flags of 0 mean that no scheme is guessed, so "example.com/x" is refused as malformed. The
    // std::string copy supplies the terminating null that a string_view does not promise.
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        why = "malformed URL";
        return nullptr;
    }
    char* rawScheme = nullptr;
    char* rawHost = nullptr;
    curl_url_get(handle.get(), CURLUPART_SCHEME, &rawScheme, 0);
    curl_url_get(handle.get(), CURLUPART_HOST, &rawHost, 0);
    // The two strings belong to the caller once curl_url_get has returned them; wrapping them here
    // frees them on every return below. A part that could not be read stays null and is treated as
    // empty text.
    const CurlString scheme(rawScheme);
    const CurlString host(rawHost);
    const std::string schemeText = scheme ? lowerCase(scheme.get()) : "";
    const std::string hostText = host ? host.get() : "";
    if (schemeText == "https")
        return handle;
    if (schemeText != "http") {
        why = "scheme \"" + schemeText + "\" is not allowed";
        return nullptr;
    }
    if (!isLoopbackHost(hostText)) {
        why = "plain HTTP is allowed only to loopback hosts, not " + hostText;
        return nullptr;
    }
    return handle;
}

}  // namespace

struct HttpClient::Multi {
    CURLM* handle = nullptr;
    Multi() : handle(curl_multi_init()) {}
    ~Multi() {
        if (handle)
            curl_multi_cleanup(handle);
    }
};

// All that one request needs until it ends. libcurl keeps plain pointers to the URL handle, header
// list, postFields, errorText and the Transfer itself, so the object must not move while its easy
// handle is in use; that is why transfers_ holds unique_ptrs, whose targets stay put when the
// vector grows.
struct HttpClient::Transfer {
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<CURLU, UrlDeleter> url;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    std::string postFields;
    std::string body;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    Promise<HttpResult> promise;

    // libcurl calls this for each received piece of the body, possibly many times per reply.
    // Returning anything but the number of bytes offered makes it abort the transfer.
    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // A body of exactly maxBody bytes is still accepted. With a limit of 10 and 8 bytes
        // stored, a piece of 2 fits, while a piece of 3 gives 11 and ends the transfer without
        // storing any of that piece.
        if (self->body.size() + bytes > self->maxBody) {
            self->tooLarge = true;
            return 0;  // aborts the transfer with CURLE_WRITE_ERROR
        }
        self->body.append(data, bytes);
        return bytes;
    }
};

HttpClient::HttpClient(HttpOptions options) : options_(options) {
    ensureCurlGlobal();
    // Created in the body rather than in the initializer list, because curl_multi_init must come
    // after the global initialisation.
    multi_ = std::make_unique<Multi>();
}

// Requests still under way are answered as transport failures, so that no waiting future is left
// without a result. The order follows libcurl's rule: easy handles leave the multi handle, then
// they are cleaned up by transfers_.clear(), and the multi handle goes last.
HttpClient::~HttpClient() {
    for (auto& t : transfers_) {
        curl_multi_remove_handle(multi_->handle, t->easy.get());
        t->promise.set(HttpResult{false, "HTTP client shut down", 0, {}});
    }
    transfers_.clear();
    multi_.reset();
}

HttpClient& HttpClient::of(Engine& engine) {
    if (auto* client = engine.subsystem<HttpClient>())
        return *client;
    return engine.addSubsystem<HttpClient>();
}

Future<HttpResult> httpGet(const std::string& url) {
    return HttpClient::of(Engine::current()).get(url);
}

Future<HttpResult> httpPostForm(const std::string& url, const HttpForm& form) {
    return HttpClient::of(Engine::current()).postForm(url, form);
}

Future<HttpResult> HttpClient::get(const std::string& url) {
    return start(url, nullptr);
}

Future<HttpResult> HttpClient::postForm(const std::string& url, const HttpForm& form) {
    return start(url, &form);
}

// Joins the pairs in their given order. {"a b", "1&2"} and {"c", ""} give "a%20b=1%262&c=": a
// space becomes %20 rather than "+", and an empty value keeps its "=".
std::string HttpClient::encodeForm(const HttpForm& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        // An empty output marks the first pair. Even a pair with an empty name and value adds "=",
        // so each later pair gets its separator.
        if (!out.empty())
            out.push_back('&');
        appendEncoded(out, name);
        out.push_back('=');
        appendEncoded(out, value);
    }
    return out;
}

// Runs the same check as start() and keeps only the reason; the parsed handle is freed at once.
std::string HttpClient::refusalReason(std::string_view url) {
    std::string why;
    parseUrl(url, why);
    return why;
}

Future<HttpResult> HttpClient::start(const std::string& url, const HttpForm* form) {
    auto transfer = std::make_unique<Transfer>();
    // Taken before anything can fail, because the Transfer is destroyed on the early returns and
    // moved into transfers_ on success.
    Future<HttpResult> future = transfer->promise.future();
    std::string why;
    transfer->url = parseUrl(url, why);
    transfer->easy.reset(transfer->url ? curl_easy_init() : nullptr);
    if (!transfer->url || !transfer->easy) {
        // parseUrl() gives a reason for every refusal, so an empty one means that the URL was
        // accepted but no easy handle could be created.
        transfer->promise.set(HttpResult{false, why.empty() ? "cannot start request" : why, 0, {}});
        return future;
    }
    CURL* easy = transfer->easy.get();
    // The limits are read from options_ here, so setOptions() affects requests started later and
    // not those already under way.
    transfer->maxBody = options_.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_CURLU, transfer->url.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect would lead to an address that parseUrl() has not checked. A 302 therefore comes
    // back as an ordinary reply with status 302.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "quarzo");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (form) {
        transfer->postFields = encodeForm(*form);
        // No "Expect: 100-continue" round trip for larger forms.
        transfer->headers.reset(curl_slist_append(nullptr, "Expect:"));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers.get());
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // CURLOPT_POSTFIELDS does not copy the text, so postFields must stay unchanged until the
        // transfer ends. The explicit size spares libcurl from measuring it with strlen.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postFields.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->postFields.size()));
    }
    if (curl_multi_add_handle(multi_->handle, easy) != CURLM_OK) {
        transfer->promise.set(HttpResult{false, "cannot start request", 0, {}});
        return future;
    }
    transfers_.push_back(std::move(transfer));
    return future;
}

void HttpClient::poll() {
    if (transfers_.empty())
        return;
    int running = 0;
    // Does whatever reading and writing is possible now and returns. The running count is not
    // needed, since finished transfers are found through the message queue below.
    curl_multi_perform(multi_->handle, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_->handle, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The handle and the result code are copied out first, because the message is no longer
        // valid after curl_multi_remove_handle.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [easy](const auto& t) { return t->easy.get() == easy; });
        if (it == transfers_.end())
            continue;
        Transfer& t = **it;
        HttpResult result;
        // CURLE_OK means that a complete reply came in, whatever its status: a 404 also has
        // replied set to true, with its body. For other codes the partly received body is not
        // passed on.
        if (code == CURLE_OK) {
            result.replied = true;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
            result.body = std::move(t.body);
        } else if (t.tooLarge) {
            result.error = fmt::format("reply larger than {} bytes", t.maxBody);
        } else {
            // The general text for the code comes first; the error buffer, when libcurl filled it,
            // adds the detail of this transfer.
            result.error = curl_easy_strerror(code);
            if (t.errorText[0] != '\0')
                result.error += fmt::format(": {}", t.errorText);
        }
        curl_multi_remove_handle(multi_->handle, easy);
        t.promise.set(std::move(result));
        transfers_.erase(it);
    }
}

void HttpClient::waitForActivity(int milliseconds) {
    if (transfers_.empty())
        return;
    // Unlike curl_multi_wait, curl_multi_poll also sleeps when there is no socket to watch yet, so
    // a waiting loop does not spin. It may return before the time is up and reads no replies
    // itself; poll() must follow.
    curl_multi_poll(multi_->handle, nullptr, 0, milliseconds, nullptr);
}

std::size_t HttpClient::inFlight() const {
    return transfers_.size();
}

}  // namespace engine
