// The game server's replies as the client reads them: each reader the controllers use
// (login, queryuser, time, the report replies' accepted id) and the lenient JSON access under
// them, on any body. Besides the sanitizers, it checks what the controllers rely on.
#include <cstdint>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "online/ServerReplies.h"
#include "online/ServerReply.h"

using namespace quarzo;

namespace {

void readGenerically(const ServerReply& reply) {
    // The keys of every reply the client reads, and "ranks" of "/queryrank".
    for (const char* key : {"ret", "uid", "did", "lver", "fu", "user", "time", "id_in_server",
                            "ranks", "luckyshot_time", "luckyshot_fail_days", "error"}) {
        const auto wide = reply.int64(key);
        const auto narrow = reply.int32(key);
        fuzz::check(!narrow || (wide && *wide == *narrow), "int32 disagrees with int64", key);
        fuzz::check(!wide || reply.has(key), "a number read from a missing member", key);
        const std::string text = reply.text(key);
        fuzz::check(reply.has(key) || text.empty(), "text of a missing member", key);
        (void)reply.isUsable(key);
        const ServerReply child = reply.member(key);
        if (child.isObject())
            (void)child.text("uid");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body = fuzz::bytes(data, size);

    const std::string trimmed = ServerReply::trimmed(body);
    fuzz::check(trimmed.size() <= body.size(), "trimming grew the text");
    fuzz::check(ServerReply::trimmed(trimmed) == trimmed, "trimming is not idempotent");
    readGenerically(ServerReply::parse(body));

    const LoginReply login = LoginReply::read(body);
    fuzz::check(login.usable || !login.accepted, "an unusable login accepted");
    fuzz::check(login.accepted || (login.uid == 0 && login.deviceId == 0),
                "a refused login gave an identity");

    if (const auto user = QueryUserReply::read(body)) {
        fuzz::check(
            user->luckyShotTime >= DateTime::min() && user->luckyShotTime <= DateTime::max(),
            "lucky-shot time out of range");
    }

    const TimeReply time = TimeReply::read(body);
    fuzz::check(!time.time || time.text, "a time without its text");
    if (time.time)
        fuzz::check(time.time->format() == *time.text, "a time that does not print as it came",
                    *time.text);

    if (const auto id = ReportReply::acceptedId(body))
        fuzz::check(*id > 0, "a report accepted with an id that is not positive");
    return 0;
}
