// One connection's bytes through the server's HTTP layer end to end in process: HttpConversation
// (Beast's request parser, framing, pipelining, "100 Continue", the limits and refusals) in front
// of GameRequestHandler (prefix, methods, preflight) and the game service on a SQLite store, as
// the transport drives them for a socket. The input is the bytes the client sends, cut at each
// line "---" into the pieces that arrive one read at a time; a first piece "finish" makes the
// server stop after its next reply. Every reply written must be one whole HTTP/1.1 response that
// a client can frame, with the status its JSON body names.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzServer.h"
#include "GameRequestHandler.h"
#include "HttpConversation.h"
#include "HttpResponseText.h"

using namespace quarzo;

namespace {

constexpr std::size_t kMaxPieces = 16;

struct Layer {
    Layer() : handler(service.service, httpSettings()), bound(std::ref(handler)) {
        // Small limits, so that inputs of a few KiB reach every refusal; a few requests a
        // connection, so that the last one's close is reached too.
        conversation.limits.headerBytes = 1024;
        conversation.limits.bodyBytes = 512;
        conversation.maxRequests = 4;
        conversation.defaultHeaders = {{"Access-Control-Allow-Origin", "*"}};
    }
    static const HttpSettings& httpSettings() {
        static const HttpSettings settings = [] {
            HttpSettings s;
            // The rate limit runs on wall time, and the access log would drown the output.
            s.requestsPerSecond = 0;
            s.accessLog = false;
            return s;
        }();
        return settings;
    }
    fuzz::ServiceOnSqlite service;
    GameRequestHandler handler;
    HttpHandler bound;
    ConversationSettings conversation;
};

bool known(int status) {
    switch (status) {
        case 200:
        case 204:
        case 400:
        case 403:
        case 404:
        case 405:
        case 408:
        case 413:
        case 414:
        case 431:
            return true;
        default:
            return false;
    }
}

std::string_view headerValue(std::string_view head, std::string_view name) {
    std::size_t at = head.find("\r\n");
    while (at != std::string_view::npos && at + 2 < head.size()) {
        const std::size_t end = head.find("\r\n", at + 2);
        const std::string_view line = head.substr(at + 2, end - at - 2);
        if (line.size() > name.size() + 2 && line.substr(0, name.size()) == name &&
            line.substr(name.size(), 2) == ": ")
            return line.substr(name.size() + 2);
        at = end;
    }
    return {};
}

// `reply` is one whole response: a status line the server knows, header lines without stray
// bytes, a Content-Length that frames the body exactly (none after HEAD), the CORS header, the
// connection's fate told as it happens, and a JSON body whose "ret" matches the status.
void checkReply(const std::string& reply, bool closes) {
    fuzz::check(reply.rfind("HTTP/1.1 ", 0) == 0 && reply.size() > 12, "no status line", reply);
    const int status = std::atoi(reply.c_str() + 9);
    fuzz::check(known(status), "an unexpected status", reply);
    fuzz::check(
        reply.substr(12, 1) == " " &&
            reply.compare(13, std::string(reasonPhrase(status)).size(), reasonPhrase(status)) == 0,
        "a status line without its reason", reply);
    const std::size_t headEnd = reply.find("\r\n\r\n");
    fuzz::check(headEnd != std::string::npos, "a reply without the end of its header", reply);
    const std::string_view head = std::string_view(reply).substr(0, headEnd + 2);
    for (std::size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        fuzz::check(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f), "a header byte", reply);
        // Lines end in CRLF, and only there: nothing a request sent breaks one apart.
        fuzz::check((c == '\r') == (i + 1 < head.size() && head[i + 1] == '\n') &&
                        (c != '\n' || (i > 0 && head[i - 1] == '\r')),
                    "a header line broken apart", reply);
    }
    const std::string_view body = std::string_view(reply).substr(headEnd + 4);
    const std::string length(headerValue(head, "Content-Length"));
    fuzz::check(!length.empty() && length.find_first_not_of("0123456789") == std::string::npos,
                "no Content-Length", reply);
    const std::size_t declared = std::stoul(length);
    fuzz::check(body.size() == declared || body.empty(), "a body of another length", reply);
    fuzz::check(headerValue(head, "Access-Control-Allow-Origin") == "*", "no CORS header", reply);
    fuzz::check((headerValue(head, "Connection") == "close") == closes,
                "a reply that does not tell whether the connection closes", reply);
    if (status == 204 || body.empty())
        return;
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    fuzz::check(json.is_object() && json.contains("ret") && json["ret"].is_number_integer() &&
                    json["ret"].get<int>() == (status == 200 ? 0 : status),
                "a body whose ret does not match its status", reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Layer layer;
    std::vector<std::string_view> pieces = fuzz::parts(fuzz::bytes(data, size), kMaxPieces);
    while (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();
    HttpConversation conversation(layer.bound, layer.conversation, "127.0.0.1");
    bool finishing = false;
    if (!pieces.empty() && pieces.front() == "finish") {
        conversation.finishAfterReply();
        finishing = true;
        pieces.erase(pieces.begin());
    }
    bool closed = false;
    int answered = 0;
    std::string out;
    for (std::string_view piece : pieces) {
        conversation.receive(piece.data(), piece.size());
        for (bool more = true; more;) {
            const HttpConversation::Next next = conversation.next(out);
            switch (next) {
                case HttpConversation::Next::NeedBytes:
                    fuzz::check(!closed && out.empty(), "bytes to send while waiting", out);
                    more = false;
                    break;
                case HttpConversation::Next::WriteInterim:
                    fuzz::check(out == CONTINUE_TEXT, "an interim reply that is no Continue", out);
                    // The next call waits for the body; one Continue a request.
                    fuzz::check(conversation.next(out) == HttpConversation::Next::NeedBytes,
                                "a second Continue", out);
                    more = false;
                    break;
                case HttpConversation::Next::Write:
                    fuzz::check(!finishing, "a kept connection after the server stopped", out);
                    checkReply(out, false);
                    ++answered;
                    break;
                case HttpConversation::Next::WriteThenClose:
                    checkReply(out, true);
                    closed = true;
                    more = false;
                    break;
                case HttpConversation::Next::Closed:
                    fuzz::check(closed && out.empty(), "closed before a closing reply");
                    more = false;
                    break;
            }
            fuzz::check(answered < layer.conversation.maxRequests,
                        "more requests than a connection may carry");
        }
    }
    if (!closed && conversation.midRequest()) {
        // A request cut off here would time out: its reply closes the connection.
        out = conversation.timeoutReply();
        checkReply(out, true);
        fuzz::check(out.rfind("HTTP/1.1 408 ", 0) == 0, "a timeout that is no 408", out);
        fuzz::check(conversation.next(out) == HttpConversation::Next::Closed,
                    "a connection open after its timeout");
    }
    return 0;
}
