/*
 * Turns the bytes of one connection into replies, with no socket involved. Bytes go to the request
 * reader through receive(), and next() then parses them, has the handler answer at most one
 * complete request and formats the reply into the caller's string. Once a closing reply has been
 * produced, _closed makes receive() drop its input and next() report Closed.
 */
#include "HttpConversation.h"

#include <exception>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "AccessLog.h"
#include "HttpResponseText.h"

namespace quarzo {
namespace {

// Gives -1 for a character that is no hex digit, so the caller can tell it from the value 0.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// %XX escapes decoded; a broken escape stays as it came, and '+' is no space in a path.
std::string decodePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Both digits must lie inside the path: a trailing "%4" is copied unchanged. "%2F" gives 2
        // * 16 + 15 = 47, the character '/'.
        if (path[i] == '%' && i + 2 < path.size()) {
            const int high = hexDigit(path[i + 1]);
            const int low = hexDigit(path[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(path[i]);
    }
    return out;
}

}  // namespace

HttpConversation::HttpConversation(const HttpHandler& handler, const ConversationSettings& settings,
                                   std::string remoteAddress)
    : _handler(handler),
      _settings(settings),
      _remoteAddress(std::move(remoteAddress)),
      _reader(settings.limits) {}

void HttpConversation::receive(const char* data, std::size_t size) {
    if (!_closed) {
        _reader.append(data, size);
    }
}

HttpConversation::Next HttpConversation::next(std::string& out) {
    out.clear();
    if (_closed) {
        return Next::Closed;
    }
    ReplyFraming framing;
    framing.keepAliveSeconds = _settings.keepAliveSeconds;
    framing.maxRequests = _settings.maxRequests;
    framing.defaultHeaders = &_settings.defaultHeaders;
    switch (_reader.parse()) {
        case HttpRequestReader::State::NeedBytes:
            // wantsContinue() is true once per request, so calling next() again after the interim
            // reply goes on to NeedBytes instead of repeating it.
            if (_reader.wantsContinue()) {
                out = CONTINUE_TEXT;
                return Next::WriteInterim;
            }
            return Next::NeedBytes;
        case HttpRequestReader::State::Refused: {
            // Bytes after a broken request cannot be trusted to start a new one.
            framing.keepAlive = false;
            out = formatResponse(jsonError(_reader.refusalStatus(), "refused"), framing);
            _closed = true;
            return Next::WriteThenClose;
        }
        case HttpRequestReader::State::Complete:
            break;
    }
    // take() also resets the parser, while bytes of a pipelined request stay in the reader for the
    // following next().
    HttpRequestReader::Parsed parsed = _reader.take();
    HttpRequest request;
    request.method = std::move(parsed.method);
    request.target = std::move(parsed.target);
    // Cut at '?' before decoding, so an escaped %3F stays in the path: "/a%3Fb?x=1" gives "/a?b".
    // Without a '?', find() returns npos and substr() takes the whole target.
    request.path = decodePath(std::string_view(request.target).substr(0, request.target.find('?')));
    request.body = std::move(parsed.body);
    request.acceptEncoding = std::move(parsed.acceptEncoding);
    request.ifNoneMatch = std::move(parsed.ifNoneMatch);
    request.remoteAddress = _remoteAddress;
    const HttpResponse response = answer(request);
    ++_answered;
    // The reply being built is already counted: with maxRequests at 1000, the 1000th gets 1000 <
    // 1000, which is false, and closes the connection.
    framing.keepAlive = parsed.keepAlive && !_finishing && _answered < _settings.maxRequests;
    framing.head = parsed.head;
    out = formatResponse(response, framing);
    if (!framing.keepAlive) {
        _closed = true;
        return Next::WriteThenClose;
    }
    return Next::Write;
}

// A throwing handler becomes a plain 500 reply; the exception's text goes to the log, not to the
// client.
HttpResponse HttpConversation::answer(const HttpRequest& request) const {
    try {
        return _handler(request);
    } catch (const std::exception& error) {
        logLine(fmt::format("{} {} -> 500 internal error: {}", request.method, request.path,
                            error.what()));
    } catch (...) {
        logLine(fmt::format("{} {} -> 500 internal error: unknown", request.method, request.path));
    }
    return jsonError(500, "internal error");
}

std::string HttpConversation::timeoutReply() {
    // The unfinished request stays in the reader, so the conversation must end here.
    _closed = true;
    ReplyFraming framing;
    framing.keepAlive = false;
    framing.defaultHeaders = &_settings.defaultHeaders;
    return formatResponse(jsonError(408, "request timeout"), framing);
}

}  // namespace quarzo
