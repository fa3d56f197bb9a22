#pragma once

#include <cstddef>
#include <string>

#include "HttpMessage.h"
#include "HttpRequestReader.h"

namespace quarzo {

struct ConversationSettings {
    HttpRequestReader::Limits limits;
    int maxRequests = 1000;      // on one connection; the last reply closes it
    int keepAliveSeconds = 5;    // only told to the client in the Keep-Alive header
    HttpHeaders defaultHeaders;  // on every reply, the transport's own refusals too
};

// One connection's HTTP/1.1 exchanges without the socket: bytes in, replies out, one request
// at a time and in the order they came, so pipelined requests each get their own reply. The
// socket layer, tests and fuzzers all drive the same code through it.
class HttpConversation {
  public:
    enum class Next {
        NeedBytes,       // nothing to answer until more bytes arrive
        WriteInterim,    // send `out` ("100 Continue"): the request goes on
        Write,           // send `out`, the whole reply, then call next() again
        WriteThenClose,  // send `out`, then close: nothing more is answered
        Closed,          // already closed
    };

    // `handler` and `settings` must outlive the conversation.
    HttpConversation(const HttpHandler& handler, const ConversationSettings& settings,
                     std::string remoteAddress);

    void receive(const char* data, std::size_t size);
    // Answers at most one request (or refuses broken bytes); `out` is replaced.
    Next next(std::string& out);

    // Some byte of a request not yet answered has arrived.
    bool midRequest() const { return _reader.midRequest(); }
    // The reply for a request that did not arrive whole in time; the connection then closes.
    std::string timeoutReply();
    // Replies from now on close the connection (the server is stopping).
    void finishAfterReply() { _finishing = true; }

  private:
    HttpResponse answer(const HttpRequest& request) const;

    const HttpHandler& _handler;
    const ConversationSettings& _settings;
    std::string _remoteAddress;
    HttpRequestReader _reader;
    int _answered = 0;
    bool _finishing = false;
    bool _closed = false;
};

}  // namespace quarzo
