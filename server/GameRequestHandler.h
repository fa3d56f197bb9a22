#pragma once

#include "GameService.h"
#include "HttpMessage.h"
#include "RateLimiter.h"
#include "ServerSettings.h"

namespace quarzo {

// The game protocol's HTTP face, without a socket: the path prefix, methods, CORS preflight,
// the rate limit per client address and the access log, in front of GameService. Safe to call
// from many threads at once. The transport hands it each parsed request; a fuzzer or a test
// may call it directly.
class GameRequestHandler {
  public:
    GameRequestHandler(GameService& service, const HttpSettings& settings);

    HttpResponse operator()(const HttpRequest& request);

  private:
    ServiceReply answer(const HttpRequest& request);

    GameService& _service;
    const HttpSettings& _settings;
    RateLimiter _limiter;
};

}  // namespace quarzo
