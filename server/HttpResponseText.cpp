/*
 * Builds the complete text of a reply: status line, sorted headers, blank line and body.
 * formatResponse() merges the handler's headers with the defaults and those that describe
 * connection and length, while jsonError() supplies ready-made error responses to pass to it.
 */
#include "HttpResponseText.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace quarzo {
namespace {

struct Reason {
    int status;
    const char* text;
};

// Every status the server or the game service sends.
constexpr Reason REASONS[] = {
    {100, "Continue"},
    {200, "OK"},
    {204, "No Content"},
    {400, "Bad Request"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Timeout"},
    {413, "Payload Too Large"},
    {414, "URI Too Long"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {500, "Internal Server Error"},
    {503, "Service Unavailable"},
};

// Orders headers by name without regard to case. The casts matter because tolower() is undefined
// for negative char values.
bool nameBefore(const std::pair<std::string, std::string>& a,
                const std::pair<std::string, std::string>& b) {
    return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(),
                                        b.first.end(), [](char x, char y) {
                                            return std::tolower(static_cast<unsigned char>(x)) <
                                                   std::tolower(static_cast<unsigned char>(y));
                                        });
}

}  // namespace

const char* reasonPhrase(int status) {
    for (const Reason& reason : REASONS) {
        if (reason.status == status) {
            return reason.text;
        }
    }
    // A status missing from the table still gets a valid status line.
    return "Unknown";
}

std::string formatResponse(const HttpResponse& response, const ReplyFraming& framing) {
    HttpHeaders headers = response.headers;
    if (framing.defaultHeaders != nullptr) {
        headers.insert(headers.end(), framing.defaultHeaders->begin(),
                       framing.defaultHeaders->end());
    }
    // HTTP/1.1 connections persist by default, so only closing needs a Connection header.
    if (framing.keepAlive) {
        headers.emplace_back(
            "Keep-Alive",
            fmt::format("timeout={}, max={}", framing.keepAliveSeconds, framing.maxRequests));
    } else {
        headers.emplace_back("Connection", "close");
    }
    // Counted from the body even when framing.head leaves it out below, as a HEAD reply may state
    // the length GET would have.
    headers.emplace_back("Content-Length", std::to_string(response.body.size()));
    if (!response.contentType.empty()) {
        headers.emplace_back("Content-Type", response.contentType);
    }
    // Stable, so headers of the same name keep their order: the response's own come before the
    // defaults.
    std::stable_sort(headers.begin(), headers.end(), nameBefore);

    std::string text =
        fmt::format("HTTP/1.1 {} {}\r\n", response.status, reasonPhrase(response.status));
    for (const auto& [name, value] : headers) {
        text += name;
        text += ": ";
        text += value;
        text += "\r\n";
    }
    text += "\r\n";
    if (!framing.head) {
        text += response.body;
    }
    return text;
}

// Doubled braces are fmt's escape for literal ones: 408 and "request timeout" give
// {"ret":408,"error":"request timeout"}. The message is inserted as it is, so it must need no JSON
// escaping.
std::string jsonErrorBody(int status, std::string_view message) {
    return fmt::format(R"({{"ret":{},"error":"{}"}})", status, message);
}

HttpResponse jsonError(int status, std::string_view message) {
    return {status, "application/json", jsonErrorBody(status, message), {}};
}

}  // namespace quarzo
