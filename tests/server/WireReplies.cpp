/*
 * Cuts whole HTTP/1.x replies off the front of received text and erases them from the caller's
 * string, so that more bytes can be appended before the next call.
 */
#include "WireReplies.h"

#include <cctype>
#include <cstdlib>

namespace quarzo::test {

std::vector<WireReply> takeReplies(std::string& text) {
    std::vector<WireReply> replies;
    for (;;) {
        const std::size_t end = text.find("\r\n\r\n");
        if (end == std::string::npos || text.rfind("HTTP/1.", 0) != 0) {
            return replies;
        }
        WireReply reply;
        reply.head = text.substr(0, end + 4);
        reply.status = std::atoi(text.c_str() + 9);
        // `at` stands on the line break before each field. The head's last four characters are the
        // final line break and the blank line, so `at + 4 == reply.head.size()` ends the loop.
        for (std::size_t at = reply.head.find("\r\n"); at + 4 < reply.head.size();) {
            const std::size_t next = reply.head.find("\r\n", at + 2);
            const std::string line = reply.head.substr(at + 2, next - at - 2);
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                const std::size_t value = line.find_first_not_of(' ', colon + 1);
                reply.headers[name] = value == std::string::npos ? "" : line.substr(value);
            }
            at = next;
        }
        const auto length = reply.headers.find("content-length");
        const std::size_t size =
            length == reply.headers.end() ? 0 : std::strtoul(length->second.c_str(), nullptr, 10);
        // Nothing has been erased at this point, so a reply whose body is still arriving stays
        // whole in `text` for a later call.
        if (text.size() < end + 4 + size) {
            return replies;
        }
        reply.body = text.substr(end + 4, size);
        text.erase(0, end + 4 + size);
        replies.push_back(std::move(reply));
    }
}

}  // namespace quarzo::test
