// The upper bound for the load benchmark: the same transport as quarzo-server (HttpTransport,
// the same threads and limits), answering one fixed text with no game logic and no storage.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FileLimit.h"
#include "HttpTransport.h"

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 18090;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 16;
    quarzo::raiseFileLimit();
    quarzo::TransportSettings settings;
    settings.bind = "127.0.0.1";
    settings.port = port;
    settings.threads = threads;
    settings.conversation.defaultHeaders = {{"Access-Control-Allow-Origin", "*"}};
    settings.connectionsPerAddress = 0;
    settings.maxConnections = quarzo::connectionsTheFileLimitAllows(threads);
    const std::string body = R"({"ret":0,"time":"2024-03-05 10:20:30"})";
    quarzo::HttpTransport transport(
        [&body](const quarzo::HttpRequest&) {
            return quarzo::HttpResponse{200, "application/json", body, {}};
        },
        settings);
    try {
        transport.bind();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fixed-text server: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "fixed-text server: listening on http://127.0.0.1:%d\n", port);
    transport.run();
    return 0;
}
