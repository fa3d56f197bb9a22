#pragma once

#include <string>
#include <string_view>

#include "HttpMessage.h"

namespace quarzo {

// How a reply is framed on its connection.
struct ReplyFraming {
    bool keepAlive = true;
    bool head = false;  // a reply to HEAD carries its Content-Length but no body
    int keepAliveSeconds = 5;
    int maxRequests = 1000;
    const HttpHeaders* defaultHeaders = nullptr;  // on every reply, as the server's CORS origin
};

// The bytes of `response` as HTTP/1.1 sends them. Header fields come in case-insensitive name
// order, the order clients of this server have always seen.
std::string formatResponse(const HttpResponse& response, const ReplyFraming& framing);

const char* reasonPhrase(int status);

// {"ret":STATUS,"error":"MESSAGE"}: only fixed messages reach here, so nothing is escaped.
std::string jsonErrorBody(int status, std::string_view message);
HttpResponse jsonError(int status, std::string_view message);

inline constexpr std::string_view CONTINUE_TEXT = "HTTP/1.1 100 Continue\r\n\r\n";

}  // namespace quarzo
