#include "HttpRequestReader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

namespace quarzo {
namespace {

namespace http = boost::beast::http;

// The request line and each header field are held to the lengths the server always allowed,
// so the same requests keep the same replies.
constexpr std::size_t MAX_TARGET_BYTES = 8192;
constexpr std::size_t MAX_FIELD_BYTES = 8192;
// Bytes already parsed are dropped from the front once this many pile up.
constexpr std::size_t COMPACT_AFTER = 8192;
constexpr std::size_t IDLE_CAPACITY = 1024;

// Methods outside HTTP's registry are refused as malformed, as before, instead of 405.
constexpr std::string_view KNOWN_METHODS[] = {"GET",     "HEAD",    "POST",  "PUT",   "DELETE",
                                              "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};

bool knownMethod(std::string_view method) {
    return std::find(std::begin(KNOWN_METHODS), std::end(KNOWN_METHODS), method) !=
           std::end(KNOWN_METHODS);
}

// Boost 1.74's Beast speaks boost::string_view.
std::string_view view(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

struct HttpRequestReader::Parser {
    std::optional<http::request_parser<http::string_body>> beast;
    bool headerChecked = false;

    void reset(const Limits& limits) {
        beast.emplace();
        beast->header_limit(static_cast<std::uint32_t>(limits.headerBytes));
        beast->body_limit(static_cast<std::uint64_t>(limits.bodyBytes));
        // Body bytes are taken as they come, so a body never waits in the raw buffer.
        beast->eager(true);
        headerChecked = false;
    }
};

HttpRequestReader::HttpRequestReader(Limits limits)
    : _limits(limits), _parser(std::make_unique<Parser>()) {
    _parser->reset(_limits);
}

HttpRequestReader::~HttpRequestReader() = default;

void HttpRequestReader::append(const char* data, std::size_t size) {
    _buffer.append(data, size);
}

bool HttpRequestReader::midRequest() const {
    return _started || held() > 0;
}

HttpRequestReader::State HttpRequestReader::refuse(int status) {
    _refusalStatus = status;
    return State::Refused;
}

HttpRequestReader::State HttpRequestReader::parse() {
    if (_refusalStatus != 0) {
        return State::Refused;
    }
    auto& parser = *_parser->beast;
    if (!_started) {
        // Empty lines before a request line are allowed (some clients send one after a body).
        while (held() > 0 && (_buffer[_start] == '\r' || _buffer[_start] == '\n')) {
            ++_start;
        }
    }
    while (!parser.is_done() && held() > 0) {
        boost::beast::error_code error;
        const std::size_t used =
            parser.put(boost::asio::const_buffer(_buffer.data() + _start, held()), error);
        _start += used;
        _started = _started || used > 0;
        if (error == http::error::need_more) {
            break;
        }
        if (error == http::error::body_limit) {
            return refuse(413);
        }
        if (error == http::error::header_limit) {
            // No end of the request line within the limit: the target is what is too long.
            const std::string_view rest(_buffer.data() + _start, held());
            return refuse(rest.find("\r\n") == std::string_view::npos ? 414 : 400);
        }
        if (error) {
            return refuse(400);
        }
        if (used == 0) {
            break;
        }
        if (parser.is_header_done() && !_parser->headerChecked) {
            _parser->headerChecked = true;
            const auto& header = parser.get();
            if (header.target().size() > MAX_TARGET_BYTES) {
                return refuse(414);
            }
            if (!knownMethod(view(header.method_string())) ||
                (header.version() != 10 && header.version() != 11)) {
                return refuse(400);
            }
            for (const auto& field : header) {
                if (field.value().size() > MAX_FIELD_BYTES) {
                    return refuse(400);
                }
            }
        }
    }
    if (_start >= COMPACT_AFTER || _start == _buffer.size()) {
        _buffer.erase(0, _start);
        _start = 0;
    }
    if (_buffer.empty() && _buffer.capacity() > IDLE_CAPACITY) {
        // Thousands of idle keep-alive connections each keep only a small buffer.
        std::string().swap(_buffer);
    }
    return parser.is_done() ? State::Complete : State::NeedBytes;
}

bool HttpRequestReader::wantsContinue() {
    const auto& parser = *_parser->beast;
    if (_continueSent || !parser.is_header_done() || parser.is_done()) {
        return false;
    }
    if (!equalsIgnoringCase(view(parser.get()[http::field::expect]), "100-continue")) {
        return false;
    }
    _continueSent = true;
    return true;
}

HttpRequestReader::Parsed HttpRequestReader::take() {
    auto message = _parser->beast->release();
    Parsed parsed;
    parsed.method = std::string(view(message.method_string()));
    parsed.target = std::string(view(message.target()));
    parsed.keepAlive = message.keep_alive();
    parsed.head = message.method() == http::verb::head;
    parsed.body = std::move(message.body());
    parsed.acceptEncoding = std::string(view(message[http::field::accept_encoding]));
    parsed.ifNoneMatch = std::string(view(message[http::field::if_none_match]));
    _parser->reset(_limits);
    _started = false;
    _continueSent = false;
    return parsed;
}

}  // namespace quarzo
