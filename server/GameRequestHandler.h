#pragma once

#include "GameService.h"
#include "HttpMessage.h"
#include "RateLimiter.h"
#include "ServerSettings.h"

namespace quarzo {

// The game protocol's HTTP face, without a socket: the path prefix, methods, CORS preflight,
// the rate limits (per session credential where a valid one is sent, with a looser outer
// limit per client address; per client address otherwise) and the access log, in front of
// GameService. Safe to call
// from many threads at once. The transport hands it each parsed request; a fuzzer or a test
// may call it directly.
class GameRequestHandler {
  public:
    GameRequestHandler(GameService& service, const HttpSettings& settings);

    HttpResponse operator()(const HttpRequest& request);

  private:
    ServiceReply answer(const HttpRequest& request);
    bool allowed(const HttpRequest& request, std::string_view query);

    GameService& _service;
    const HttpSettings& _settings;
    RateLimiter _limiter;            // per client address, requests without a valid credential
    RateLimiter _credentialLimiter;  // per credential
    RateLimiter _addressLimiter;     // per client address, requests with a valid credential
};

}  // namespace quarzo
