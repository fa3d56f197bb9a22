// HttpClient on the browser's fetch (emscripten's Fetch API on XMLHttpRequest): the same
// contract as the libcurl client of native builds (engine/platform/HttpClient.cpp). Replies land
// in callbacks between frames and are handed to their tasks at the next poll(), so a task still
// resumes inside a frame. https is accepted everywhere; plain http only to loopback hosts and to
// the page's own origin (the game server that serves the page). Unlike the native client, the
// browser follows redirects itself (only to places its own rules allow).
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"

namespace engine {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// parse() fills this with scheme and host in lower case, an IPv6 host with its brackets, and the
// port as text, so two URLs can be compared field by field.
struct ParsedUrl {
    std::string scheme, host, port;
};

// scheme://host[:port][/path...]; no user part, no spaces or control bytes.
bool parse(std::string_view url, ParsedUrl& out) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return false;
    // Spaces, control bytes and DEL are refused anywhere in the URL, the path included; bytes from
    // 0x80 up pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    out.scheme = lowerCase(std::string(url.substr(0, colon)));
    std::string_view rest = url.substr(colon + 3);
    // A query or fragment ends the authority just as a path does. With none of them end is npos,
    // and substr takes all the rest.
    const auto end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.empty() || authority.find('@') != std::string_view::npos)
        return false;
    // An IPv6 address has colons of its own, so the port is looked for only behind the closing
    // bracket: "[::1]:8080" gives the host "[::1]" and leaves ":8080".
    if (authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        out.host = lowerCase(std::string(authority.substr(0, close + 1)));
        authority = authority.substr(close + 1);
    } else {
        const auto portColon = authority.find(':');
        out.host = lowerCase(std::string(authority.substr(0, portColon)));
        authority =
            portColon == std::string_view::npos ? std::string_view() : authority.substr(portColon);
    }
    if (!authority.empty()) {
        // What is left must be a colon and one to five digits, so "host:" and "[::1]x" are both
        // refused.
        if (authority.front() != ':' || authority.size() < 2 || authority.size() > 6)
            return false;
        out.port = std::string(authority.substr(1));
        if (!std::all_of(out.port.begin(), out.port.end(),
                         [](unsigned char c) { return std::isdigit(c); }))
            return false;
    }
    // With the default filled in, an origin without a port and a URL that spells out ":80" compare
    // equal in refusal().
    if (out.port.empty())
        out.port = out.scheme == "https" ? "443" : "80";
    return !out.host.empty();
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]")
        return true;
    // 127.0.0.0/8 written as four decimal parts.
    int parts = 0, value = -1;
    bool first127 = false;
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            // A value of -1 means no digit since the last dot, which turns down an empty host,
            // "127..0.1" and a trailing dot.
            if (value < 0 || value > 255)
                return false;
            if (parts == 0)
                first127 = value == 127;
            ++parts;
            value = -1;
        } else if (std::isdigit(static_cast<unsigned char>(host[i]))) {
            value = (value < 0 ? 0 : value * 10) + (host[i] - '0');
            // Checking after each digit keeps value from overflowing on a long run of digits.
            if (value > 255)
                return false;
        } else {
            return false;
        }
    }
    return parts == 4 && first127;
}

// clang-format off
EM_JS(void, readPageOrigin, (char* buffer, int size), {
    var origin = (typeof location === "undefined") ? "" : location.origin;
    stringToUTF8(origin, buffer, size);
});
// clang-format on

// The page's own origin, read once: "http", host, port.
const ParsedUrl& pageOrigin() {
    static const ParsedUrl origin = [] {
        ParsedUrl page;
        char text[512] = {};
        readPageOrigin(text, sizeof text);
        // A page without a usable origin, such as one whose origin is the text "null", leaves all
        // fields empty. The scheme then never equals "http", and plain http stays limited to
        // loopback hosts.
        if (!parse(text, page))
            page = {};
        return page;
    }();
    return origin;
}

// Returns the reason the URL may not be fetched, or an empty string when it may. start() and
// refusalReason() both ask here, so they agree on each URL.
std::string refusal(std::string_view url, ParsedUrl& parsed) {
    if (!parse(url, parsed))
        return "malformed URL";
    if (parsed.scheme == "https")
        return {};
    if (parsed.scheme != "http")
        return "scheme \"" + parsed.scheme + "\" is not allowed";
    const ParsedUrl& page = pageOrigin();
    // A page served over https has no plain http origin to match, even when host and port are the
    // same.
    const bool sameOrigin =
        page.scheme == "http" && page.host == parsed.host && page.port == parsed.port;
    if (!isLoopbackHost(parsed.host) && !sameOrigin)
        return "plain HTTP is allowed only to loopback hosts and the page's origin, not " +
               parsed.host;
    return {};
}

// Percent-encodes byte by byte, so a UTF-8 character becomes one escape for each of its bytes. A
// space (0x20) has the halves 2 and 0 and comes out as "%20", not as "+".
void appendEncoded(std::string& out, std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
}

}  // namespace

// Has no content here; it completes the type behind multi_, which unique_ptr needs in order to
// create and delete it.
struct HttpClient::Multi {};

// One request from start() to poll(). The fetch holds a raw pointer to it as userData, so it lives
// behind a unique_ptr whose target stays put when the list of transfers changes.
struct HttpClient::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::string url;
    // The fetch reads the body straight from this string, which therefore must stay alive and
    // unchanged until the request ends.
    std::string postFields;
    std::size_t maxBody = 0;
    bool done = false;
    HttpResult result;
    Promise<HttpResult> promise;

    // Serves as both success and error callback. It only stores the outcome; the promise is set
    // later by poll(). A null userData means the client has let go of the request, and then there
    // is no transfer to write to.
    static void onDone(emscripten_fetch_t* fetch) {
        auto* self = static_cast<Transfer*>(fetch->userData);
        if (self) {
            // The body has to be copied out before the close below, which frees the fetch and its
            // data. The pointer is cleared so that the destructor does not close it a second time.
            self->finish(*fetch);
            self->fetch = nullptr;
        }
        emscripten_fetch_close(fetch);
    }

    void finish(const emscripten_fetch_t& f) {
        done = true;
        // Status 0 means no HTTP reply came at all. An error status such as 404 does count as a
        // reply, although it arrives through onerror, and goes on to be reported with its status
        // and body.
        if (f.status == 0) {
            result.error = f.statusText[0] ? f.statusText : "no reply (network error or timeout)";
            return;
        }
        // A reply of exactly maxBody bytes still passes. A larger one is reported as an error with
        // replied left unset and no body, not as a cut-off text.
        if (f.numBytes > maxBody || f.totalBytes > maxBody) {
            result.error = fmt::format("reply larger than {} bytes", maxBody);
            return;
        }
        result.replied = true;
        result.status = f.status;
        if (f.data && f.numBytes > 0)
            result.body.assign(f.data, static_cast<std::size_t>(f.numBytes));
    }
};

HttpClient::HttpClient(HttpOptions options)
    : options_(options), multi_(std::make_unique<Multi>()) {}

HttpClient::~HttpClient() {
    for (auto& t : transfers_) {
        if (t->fetch) {
            // Must come before the close, so that an onDone call for this fetch finds no transfer
            // to fill in.
            t->fetch->userData = nullptr;
            emscripten_fetch_close(t->fetch);  // aborts the request
        }
        // Each request still listed gets an answer, including one that is done but not yet polled,
        // so nobody is left waiting on its future.
        t->promise.set(HttpResult{false, "HTTP client shut down", 0, {}});
    }
    transfers_.clear();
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

// Joins the pairs in the order the form yields them: {"a", "1 2"} and {"b", "x&y"} become
// "a=1%202&b=x%26y".
std::string HttpClient::encodeForm(const HttpForm& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty())
            out.push_back('&');
        appendEncoded(out, name);
        out.push_back('=');
        appendEncoded(out, value);
    }
    return out;
}

std::string HttpClient::refusalReason(std::string_view url) {
    ParsedUrl parsed;
    return refusal(url, parsed);
}

// Returns a future in every case. A refused URL or a request that cannot start has its promise set
// before the return and never enters transfers_, so poll() and inFlight() do not see it.
Future<HttpResult> HttpClient::start(const std::string& url, const HttpForm* form) {
    auto transfer = std::make_unique<Transfer>();
    Future<HttpResult> future = transfer->promise.future();
    ParsedUrl parsed;
    if (std::string why = refusal(url, parsed); !why.empty()) {
        transfer->promise.set(HttpResult{false, why, 0, {}});
        return future;
    }
    transfer->url = url;
    transfer->maxBody = options_.maxBodyBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options_.totalTimeoutMs);
    attr.onsuccess = &Transfer::onDone;
    attr.onerror = &Transfer::onDone;
    attr.userData = transfer.get();
    // Names and values alternate, and the null pointer ends the list.
    static const char* formHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                        nullptr};
    if (form) {
        std::strcpy(attr.requestMethod, "POST");
        transfer->postFields = encodeForm(*form);
        attr.requestData = transfer->postFields.data();
        attr.requestDataSize = transfer->postFields.size();
        attr.requestHeaders = formHeaders;
    } else {
        std::strcpy(attr.requestMethod, "GET");
    }
    transfer->fetch = emscripten_fetch(&attr, transfer->url.c_str());
    if (!transfer->fetch) {
        transfer->promise.set(HttpResult{false, "cannot start request", 0, {}});
        return future;
    }
    transfers_.push_back(std::move(transfer));
    return future;
}

// Hands finished results to their futures; unfinished transfers stay in the list.
void HttpClient::poll() {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        Transfer& t = **it;
        if (!t.done) {
            ++it;
            continue;
        }
        // The transfer is taken off the list before its promise is set, so inFlight() no longer
        // counts it once the result is known.
        auto finished = std::move(*it);
        it = transfers_.erase(it);
        finished->promise.set(std::move(finished->result));
    }
}

std::size_t HttpClient::inFlight() const {
    return transfers_.size();
}

}  // namespace engine
