/*
 * Builds the game server's request URLs as finished strings; no request is sent here. Each
 * endpoint function starts a Query with the base URL, its path and the uid, chains its pairs in a
 * fixed order and returns a copy of the text. withCredential and forLog work on a finished URL:
 * the first appends the session credential, the second masks values before printing. Of the
 * endpoint functions, only recoveryCode adds the credential itself.
 */
#include "online/ServerUrls.h"

#include "common/PercentEncoding.h"
#include "config/ZavGameConfig.h"
#include "data/DataBookingItem.h"
#include "data/DataLevelTry.h"
#include "online/SessionCredential.h"

namespace quarzo {

// The path goes in unencoded and must bring its own leading slash: a base ending in "/" with path
// "/time" and uid 7 still gives a single slash before "time?uid=7".
ServerUrls::Query::Query(std::string_view base, std::string_view path, std::int64_t uid) {
    url_.reserve(256);
    url_.append(base);
    // back() on an empty string is undefined, so an empty base must end the loop first.
    while (!url_.empty() && url_.back() == '/')
        url_.pop_back();
    url_.append(path);
    url_.append("?uid=");
    url_.append(percentEncode(std::to_string(uid)));
}

// Encoding both parts keeps a "&" or "=" inside a value from starting a new pair, and lets forLog
// take the next "&" as the value's end.
ServerUrls::Query& ServerUrls::Query::add(std::string_view key, std::string_view value) {
    url_.push_back('&');
    url_.append(percentEncode(key));
    url_.push_back('=');
    url_.append(percentEncode(value));
    return *this;
}

ServerUrls::Query& ServerUrls::Query::add(std::string_view key, std::int64_t value) {
    return add(key, std::to_string(value));
}

ServerUrls::Query& ServerUrls::Query::add(std::string_view key, const DateTime& value) {
    return add(key, value.format());
}

std::string ServerUrls::homeUrl() {
    return ZavGameConfig::homeUrl;
}

std::string ServerUrls::login(std::int64_t uid, const std::string& ver, const std::string& did,
                              const std::string& model, int width, int height) {
    // str() refers into the temporary Query, so the text must be returned by value, as here; a
    // reference would dangle.
    return Query(homeUrl(), "/login", uid)
        .add("ver", ver)
        .add("did", did)
        .add("model", model)
        .add("width", width)
        .add("height", height)
        .str();
}

std::string ServerUrls::queryUser(std::int64_t uid) {
    return Query(homeUrl(), "/queryuser", uid).str();
}

std::string ServerUrls::snapshot(std::int64_t uid) {
    return Query(homeUrl(), "/snapshot", uid).str();
}

std::string ServerUrls::booking(std::int64_t uid) {
    return Query(homeUrl(), "/booking", uid).str();
}

std::string ServerUrls::time(std::int64_t uid) {
    return Query(homeUrl(), "/time", uid).str();
}

std::string ServerUrls::reportLevel(std::int64_t uid, const DataLevelTry& row) {
    return Query(homeUrl(), "/report_level", uid)
        .add("level", row.level)
        .add("pass", row.pass)
        .add("score", row.score)
        .add("boosters", row.boosters)
        .add("inter_ad", row.interAd)
        .add("shoot", row.shoot)
        .add("goal", row.goal)
        .add("remain", row.remain)
        .add("revive_num", row.reviveNum)
        .add("revive_ad", row.reviveAd)
        .add("revive_gem", row.reviveGem)
        .add("revive_cant", row.reviveCant)
        .add("starttimelocal", row.startTimeLocal)
        .add("endtimelocal", row.endTimeLocal)
        .add("starttime", row.startTime)
        .add("endtime", row.endTime)
        .add("ver", row.ver)
        .str();
}

std::string ServerUrls::reportBooking(const DataBookingItem& row) {
    // The enums travel as their numbers, so renumbering them changes what the server receives.
    return Query(homeUrl(), "/report_booking", row.uid)
        .add("did", row.deviceId)
        .add("id", row.id)
        .add("event", static_cast<int>(row.eventType))
        .add("type", static_cast<int>(row.moneyType))
        .add("delta", row.delta)
        .add("result", row.result)
        .add("note", row.note)
        .add("time", row.time)
        .add("timelocal", row.timeLocal)
        .add("sum", row.checksum)
        .add("ver", row.version)
        .str();
}

std::string ServerUrls::queryRank(std::int64_t uid, const std::string& ver, int level, int day) {
    return Query(homeUrl(), "/queryrank", uid)
        .add("ver", ver)
        .add("l", level)
        .add("day", day)
        .str();
}

std::string ServerUrls::recoveryCode(std::int64_t uid) {
    return withCredential(Query(homeUrl(), "/recovery_code", uid).str());
}

std::string ServerUrls::recover(std::int64_t uid, const std::string& code, const std::string& ver,
                                const std::string& did, const std::string& model, int width,
                                int height) {
    return Query(homeUrl(), "/recover", uid)
        .add("code", code)
        .add("ver", ver)
        .add("did", did)
        .add("model", model)
        .add("width", width)
        .add("height", height)
        .str();
}

std::string ServerUrls::withCredential(std::string url) {
    const std::string& credential = SessionCredential::text();
    if (credential.empty())
        return url;
    // A URL without a query needs "?" first; one built by Query already has "?uid=" and gets
    // "&tok=".
    url.append(url.find('?') == std::string::npos ? "?tok=" : "&tok=");
    url.append(percentEncode(credential));
    return url;
}

// Each marker includes the "?" or "&" before the key, so a longer key ending in the same letters
// is left alone. "?uid=7&code=42&ver=1" becomes "?uid=7&code=***&ver=1".
std::string ServerUrls::forLog(std::string_view url) {
    std::string out(url);
    for (const std::string_view marker : {"?did=", "&did=", "?tok=", "&tok=", "?code=", "&code="}) {
        std::size_t at = 0;
        while ((at = out.find(marker, at)) != std::string::npos) {
            const std::size_t begin = at + marker.size();
            // find gives npos for the last value in the URL; the minimum turns that into the end
            // of the text.
            const std::size_t end = std::min(out.find('&', begin), out.size());
            out.replace(begin, end - begin, "***");
            at = begin;
        }
    }
    return out;
}

}  // namespace quarzo
