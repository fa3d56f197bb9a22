#include "online/ServerReplies.h"

#include "online/ServerReply.h"

namespace quarzo {

namespace {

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
    return login;
}

std::optional<QueryUserReply> QueryUserReply::read(std::string_view body) {
    const ServerReply reply = ServerReply::parse(body);
    if (!reply.has("user"))
        return std::nullopt;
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
    time.time = DateTime::parse(*time.text);
    return time;
}

std::optional<std::int64_t> ReportReply::acceptedId(std::string_view body) {
    const ServerReply reply = ServerReply::parse(ServerReply::trimmed(body));
    const auto id = reply.int64("id_in_server");
    if (!id || *id <= 0)
        return std::nullopt;
    return id;
}

}  // namespace quarzo
