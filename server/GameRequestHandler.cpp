/*
 * Puts each parsed HTTP request through a chain of refusals before the game service sees it.
 * operator() times the call, wraps the reply and logs it; answer() settles preflight, path, method
 * and rate limit in that order, so a request refused for its path or method uses up no rate
 * allowance. What passes goes to GameService::handle(). The service and the settings are held by
 * reference and must outlive the handler.
 */
#include "GameRequestHandler.h"

#include <chrono>
#include <string_view>

#include <fmt/format.h>

#include "AccessLog.h"
#include "HttpResponseText.h"

namespace quarzo {
namespace {

constexpr const char* JSON_TYPE = "application/json";

// Takes what follows the first '?': "/time?uid=5" gives "uid=5", and a target without one gives an
// empty view. The view points into `target`, which must outlive it.
std::string_view queryOf(const std::string& target) {
    const std::size_t mark = target.find('?');
    return mark == std::string::npos ? std::string_view()
                                     : std::string_view(target).substr(mark + 1);
}

}  // namespace

// The first two limiters share one rate and burst but count apart, so requests without a valid
// credential use up nothing of a credential's allowance.
GameRequestHandler::GameRequestHandler(GameService& service, const HttpSettings& settings)
    : _service(service),
      _settings(settings),
      _limiter(settings.requestsPerSecond, settings.burst),
      _credentialLimiter(settings.requestsPerSecond, settings.burst),
      _addressLimiter(settings.addressRequestsPerSecond, settings.addressBurst) {}

HttpResponse GameRequestHandler::operator()(const HttpRequest& request) {
    const auto started = std::chrono::steady_clock::now();
    ServiceReply reply = answer(request);
    HttpResponse response;
    response.status = reply.status;
    if (reply.status == 204) {
        response.headers = {{"Access-Control-Allow-Methods", "GET, POST"},
                            {"Access-Control-Allow-Headers", "Content-Type"}};
    } else {
        response.contentType = JSON_TYPE;
        response.body = std::move(reply.body);
    }
    if (_settings.accessLog) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        // The query is never logged: it carries device ids and session credentials.
        logLine(fmt::format("{} {} {} uid={} -> {} {} {:.2f}ms", request.remoteAddress,
                            request.method, request.path, reply.uid, reply.status, reply.outcome,
                            ms));
    }
    return response;
}

bool GameRequestHandler::allowed(const HttpRequest& request, std::string_view query) {
    // A forged, expired or absent credential counts against the address, as every request did
    // before credentials; a valid one against itself and the address's outer limit.
    const auto claims = _service.validCredential(query);
    if (!claims) {
        return _limiter.allow(request.remoteAddress);
    }
    // Uid 7 on device 42 counts under "7/42", whichever address it comes from.
    const std::string key = std::to_string(claims->uid) + "/" + std::to_string(claims->deviceId);
    // The order matters: a request that its credential's limit refuses is not counted against the
    // address.
    return _credentialLimiter.allow(key) &&
           (!_addressLimiter.enabled() || _addressLimiter.allow(request.remoteAddress));
}

ServiceReply GameRequestHandler::answer(const HttpRequest& request) {
    if (request.method == "OPTIONS") {
        return {204, "", "preflight"};
    }
    const std::string& path = request.path;
    const std::string& prefix = _settings.prefix;
    // The path must be longer than the prefix, so the bare prefix ends as a 404. With the prefix
    // "/api", "/api/login" leaves "/login" to look up.
    const bool underPrefix =
        path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
    const Endpoint endpoint = underPrefix
                                  ? endpointFromPath(std::string_view(path).substr(prefix.size()))
                                  : Endpoint::Unknown;
    if (endpoint == Endpoint::Unknown) {
        return {404, jsonErrorBody(404, "no such path"), "no such path"};
    }
    const char* expected = endpoint == Endpoint::Snapshot ? "POST" : "GET";
    if (request.method != expected) {
        return {405, jsonErrorBody(405, "method not allowed"), "method not allowed"};
    }
    // With _limiter off, allowed() is skipped whole: no credential is checked here and the outer
    // address limit is not asked either.
    if (_limiter.enabled() && !allowed(request, queryOf(request.target))) {
        return {429, jsonErrorBody(429, "too many requests"), "rate limited"};
    }
    // Only the snapshot reads a body; any other request's body is ignored, as before.
    return _service.handle(
        endpoint, queryOf(request.target),
        endpoint == Endpoint::Snapshot ? std::string_view(request.body) : std::string_view());
}

}  // namespace quarzo
