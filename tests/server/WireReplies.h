#pragma once

#include <map>
#include <string>
#include <vector>

namespace quarzo::test {

// One HTTP reply as it came off the wire.
struct WireReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string head;  // the status line and header fields, as sent
};

// Takes every whole reply (framed by Content-Length) off the front of `text`; what is left is
// the start of a reply still to come.
std::vector<WireReply> takeReplies(std::string& text);

}  // namespace quarzo::test
