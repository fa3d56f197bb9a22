#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quarzo {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One request as the transport parsed it, with no socket behind it.
struct HttpRequest {
    std::string method;
    std::string target;  // as sent: the path and the query
    std::string path;    // the target before '?', percent-decoded
    std::string body;
    std::string remoteAddress;
    std::string acceptEncoding;  // the Accept-Encoding field as sent
    std::string ifNoneMatch;     // the If-None-Match field as sent
};

struct HttpResponse {
    int status = 200;
    std::string contentType;  // empty: no Content-Type header
    std::string body;
    HttpHeaders headers;  // beside the ones the transport adds (length, connection, defaults)
};

// Answers one request. Called on a transport thread; must be safe to call from several at once.
using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

}  // namespace quarzo
