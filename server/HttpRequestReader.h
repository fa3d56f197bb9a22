#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace quarzo {

// Bytes of one connection in, whole requests out, on Boost.Beast's parser. Nothing here grows
// without bound: the header block and the body each have a limit, and the caller hands in
// more bytes only while a request is incomplete.
class HttpRequestReader {
  public:
    struct Limits {
        std::size_t headerBytes = 16 * 1024;  // request line and every header field together
        std::size_t bodyBytes = 16 * 1024;
    };

    enum class State {
        NeedBytes,  // the next request is not here whole yet
        Complete,   // take() it
        Refused,    // the bytes break HTTP/1.1 or a limit; refusalStatus() says which
    };

    struct Parsed {
        std::string method;
        std::string target;
        std::string body;
        std::string acceptEncoding;  // the Accept-Encoding field, empty without one
        std::string ifNoneMatch;     // the If-None-Match field, empty without one
        bool keepAlive = true;
        bool head = false;
    };

    explicit HttpRequestReader(Limits limits);
    ~HttpRequestReader();
    HttpRequestReader(const HttpRequestReader&) = delete;
    HttpRequestReader& operator=(const HttpRequestReader&) = delete;

    void append(const char* data, std::size_t size);
    // Parses as far as the bytes held allow.
    State parse();
    Parsed take();
    int refusalStatus() const { return _refusalStatus; }

    // Some byte of a request not yet taken is held (or was parsed).
    bool midRequest() const;
    // The header asked for "100 Continue" and the body has not all come: say it once.
    bool wantsContinue();

  private:
    struct Parser;

    State refuse(int status);
    std::size_t held() const { return _buffer.size() - _start; }

    Limits _limits;
    std::unique_ptr<Parser> _parser;
    std::string _buffer;
    std::size_t _start = 0;
    bool _started = false;
    bool _continueSent = false;
    int _refusalStatus = 0;
};

}  // namespace quarzo
