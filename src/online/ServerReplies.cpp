/*
 * Turns raw reply bodies into plain structs with checked, defaulted values. Each reader parses the
 * body through ServerReply, tests the field that decides whether the reply counts, and fills the
 * rest with fallbacks for missing or unreadable values. A rejected body comes back as an empty
 * optional, a false or an unset field. The readers share no state, so they can be called in any
 * order.
 */
#include "online/ServerReplies.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "online/ServerReply.h"

namespace quarzo {

namespace {

// A missing or null key gives no value, while a present one that can't be read as a number gives
// false.
std::optional<bool> flag(const ServerReply& reply, const std::string& key) {
    if (!reply.has(key))
        return std::nullopt;
    return reply.int64(key).value_or(0) > 0;
}

}  // namespace

LoginReply LoginReply::read(std::string_view body) {
    LoginReply login;
    const ServerReply reply = ServerReply::parse(body);
    login.usable = reply.isUsable("ret");
    if (!login.usable)
        return login;
    // The fallback of -1 keeps an unreadable "ret" from passing as 0, the success code.
    login.accepted = reply.int64("ret").value_or(-1) == 0;
    if (!login.accepted)
        return login;
    login.uid = reply.int32("uid").value_or(0);
    login.deviceId = reply.int32("did").value_or(0);
    if (reply.has("lver"))
        login.latestVersion = reply.text("lver");
    login.forceUpdate = flag(reply, "fu");
    login.showRank = flag(reply, "showrank");
    login.pushLuckyShot = flag(reply, "pushls");
    login.pushPyramid = flag(reply, "pushprmd");
    login.credential = reply.text("tok");
    return login;
}

bool CredentialRefusal::read(long status, std::string_view body) {
    if (status != 403)
        return false;
    // rfind from position 0 is a prefix test: "credential expired" matches, "bad credential" does
    // not. A body that is not a JSON object yields an empty text and so no match.
    return ServerReply::parse(ServerReply::trimmed(body)).text("error").rfind("credential", 0) == 0;
}

std::optional<std::string> RecoveryCodeReply::code(std::string_view body) {
    const ServerReply reply = ServerReply::parse(ServerReply::trimmed(body));
    if (reply.int64("ret").value_or(-1) != 0 || reply.text("code").empty())
        return std::nullopt;
    return reply.text("code");
}

std::optional<RecoverReply> RecoverReply::read(std::string_view body) {
    const ServerReply reply = ServerReply::parse(ServerReply::trimmed(body));
    RecoverReply out;
    out.uid = reply.int32("uid").value_or(0);
    out.deviceId = reply.int32("did").value_or(0);
    // Both ids must be positive as well as "ret" being 0, so a caller never receives a recovered
    // account without them.
    if (reply.int64("ret").value_or(-1) != 0 || out.uid <= 0 || out.deviceId <= 0)
        return std::nullopt;
    out.credential = reply.text("tok");
    // Without a "profile" object this is an empty reply, and each read below falls to its default.
    const ServerReply profile = reply.member("profile");
    out.hasProfile = profile.int64("snapshot").value_or(0) > 0;
    out.gem = std::max<std::int64_t>(0, profile.int64("gem").value_or(0));
    out.chargeGem = std::max<std::int64_t>(0, profile.int64("charge_gem").value_or(0));
    out.coin = std::max<std::int64_t>(0, profile.int64("coin").value_or(0));
    out.uname = profile.text("uname");
    out.avatar = std::max(1, profile.int32("avatar").value_or(1));
    // text() returns a string value as it is and dumps an object back to JSON, so "dress" may
    // arrive in either form. Text that doesn't parse gives a discarded value, which is not an
    // object.
    const nlohmann::json dress =
        nlohmann::json::parse(profile.text("dress"), nullptr, /*allow_exceptions=*/false);
    if (dress.is_object()) {
        for (const auto& [type, ids] : dress.items()) {
            // atoi gives 0 for a key that is not a number, and the test below drops it:
            // {"2":[5,0,7],"x":[1]} yields (2,5) and (2,7).
            const int code = std::atoi(type.c_str());
            if (code <= 0 || !ids.is_array())
                continue;
            for (const auto& id : ids) {
                if (id.is_number_integer() && id.get<std::int64_t>() > 0 &&
                    id.get<std::int64_t>() <= INT32_MAX)
                    out.dress.emplace_back(code, static_cast<int>(id.get<std::int64_t>()));
            }
        }
    }
    return out;
}

std::optional<QueryUserReply> QueryUserReply::read(std::string_view body) {
    const ServerReply reply = ServerReply::parse(body);
    if (!reply.has("user"))
        return std::nullopt;
    // A "user" that is not an object still gives a result, made of defaults only.
    const ServerReply user = reply.member("user");
    QueryUserReply query;
    query.luckyShotTime = DateTime::parse(user.text("luckyshot_time")).value_or(DateTime::max());
    query.luckyShotFailDays = user.int32("luckyshot_fail_days").value_or(0);
    return query;
}

TimeReply TimeReply::read(std::string_view body) {
    TimeReply time;
    const ServerReply reply = ServerReply::parse(body);
    if (!reply.has("time"))
        return time;
    time.text = reply.text("time");
    // An unreadable time leaves `text` set and `time` empty, so the two cases can be told apart.
    time.time = DateTime::parse(*time.text);
    return time;
}

std::optional<std::int64_t> ReportReply::acceptedId(std::string_view body) {
    const ServerReply reply = ServerReply::parse(ServerReply::trimmed(body));
    const auto id = reply.int64("id_in_server");
    // The id may also come as a numeric string, since int64() reads "42" as 42.
    if (!id || *id <= 0)
        return std::nullopt;
    return id;
}

}  // namespace quarzo
