// The server's handling of one request below its HTTP transport, end to end in process: the
// endpoint from the path (endpointFromPath), then GameService::handle with the query string and
// the form body, as the transport calls it for a parsed request, storing into a real SQLite
// database. The input is the path with its query ("/login?uid=0&..."), a line "---", then the
// form body. The HTTP layer in front of it (request line, headers, method, prefix) is
// fuzz_http_conversation's.
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzServer.h"
#include "QueryValues.h"

using namespace quarzo;

namespace {

void checkReply(const ServiceReply& reply, std::string_view request) {
    const int s = reply.status;
    fuzz::check(s == 200 || s == 400 || s == 403 || s == 404, "an unexpected status", request);
    const nlohmann::json body = nlohmann::json::parse(reply.body, nullptr, false);
    fuzz::check(body.is_object(), "a reply that is not a JSON object", reply.body);
    fuzz::check(body.contains("ret") && body["ret"].is_number_integer() &&
                    body["ret"].get<int>() == (s == 200 ? 0 : s),
                "a reply whose ret does not match its status", reply.body);
    fuzz::check(isCleanText(reply.body), "a reply with unclean text", reply.body);
    if (s != 200)
        return;
    for (const char* key : {"uid", "did", "id_in_server"})
        if (body.contains(key))
            fuzz::check(body[key].is_number_integer() && body[key].get<std::int64_t>() > 0 &&
                            (std::string_view(key) == "id_in_server" ||
                             body[key].get<std::int64_t>() <= INT32_MAX),
                        "an id the game cannot hold", reply.body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ServiceOnSqlite server;
    const auto split = fuzz::parts(fuzz::bytes(data, size), 2);
    const std::string_view target = split[0];
    const std::size_t mark = target.find('?');
    const std::string_view path = target.substr(0, mark);
    const std::string_view query =
        mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    const Endpoint endpoint = endpointFromPath(path);
    // The transport answers an unknown path itself and reads a form only for the snapshot.
    if (endpoint == Endpoint::Unknown)
        return 0;
    const std::string_view form = endpoint == Endpoint::Snapshot ? split[1] : std::string_view();
    const ServiceReply reply = server.service.handle(endpoint, query, form);
    // QUARZO_FUZZ_VERBOSE prints each answer, to see which seeds reach the storage.
    static const bool verbose = std::getenv("QUARZO_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        std::fprintf(stderr, "%.*s -> %d %s %s\n", static_cast<int>(path.size()), path.data(),
                     reply.status, reply.outcome.c_str(), reply.body.c_str());
    checkReply(reply, target);
    return 0;
}
