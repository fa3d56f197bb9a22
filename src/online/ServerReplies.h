#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/DateTime.h"

namespace quarzo {

// What the client takes from each of the game server's replies, read from the body as it
// arrived. The controllers act on these and nothing else of a reply, so the reading can be
// checked (and fuzzed) without a network, an engine or a store.

// "/login".
struct LoginReply {
    // "ret" present and usable; otherwise the body was no login reply (a gateway's page).
    bool usable = false;
    // "ret" is 0: the values below are the player's.
    bool accepted = false;
    // 32-bit values, 0 when missing or out of range.
    std::int32_t uid = 0;
    std::int32_t deviceId = 0;
    // Present keys only; an absent key leaves the player's value as it is.
    std::optional<std::string> latestVersion;  // "lver"
    std::optional<bool> forceUpdate;           // "fu" above 0
    std::optional<bool> showRank;              // "showrank" above 0
    std::optional<bool> pushLuckyShot;         // "pushls" above 0
    std::optional<bool> pushPyramid;           // "pushprmd" above 0
    // "tok": the session credential that proves the uid on later writes; empty from a server
    // that issues none. A secret: never logged.
    std::string credential;

    static LoginReply read(std::string_view body);
};

// A write refused for its session credential (missing, expired, refused): HTTP 403 whose
// "error" begins with "credential". The client logs in again and sends the write once more.
struct CredentialRefusal {
    static bool read(long status, std::string_view body);
};

// "/recovery_code": the one-time code, shown to the player once; none without "code".
struct RecoveryCodeReply {
    static std::optional<std::string> code(std::string_view body);
};

// "/recover": the recovered uid with its new device id and credential, and the profile the
// server last received (when it ever received one). None unless "ret" is 0 with a uid.
struct RecoverReply {
    std::int32_t uid = 0;
    std::int32_t deviceId = 0;
    std::string credential;
    bool hasProfile = false;
    std::int64_t gem = 0;
    std::int64_t chargeGem = 0;
    std::int64_t coin = 0;
    std::string uname;
    int avatar = 1;
    // The owned cosmetics of "dress" ({"<type>":[ids]}): (type code, id) pairs.
    std::vector<std::pair<int, int>> dress;

    static std::optional<RecoverReply> read(std::string_view body);
};

// "/queryuser": none when the body has no "user".
struct QueryUserReply {
    // "luckyshot_time"; DateTime::max() when missing or not a date-time text.
    DateTime luckyShotTime = DateTime::max();
    int luckyShotFailDays = 0;

    static std::optional<QueryUserReply> read(std::string_view body);
};

// "/time": the server's date-time; none when the body has no usable "time".
struct TimeReply {
    // The "time" value as text, for the log; none when the body has no "time".
    std::optional<std::string> text;
    // "time" read as a date-time text.
    std::optional<DateTime> time;

    static TimeReply read(std::string_view body);
};

// "/report_level" and "/report_booking": the server's id for the uploaded row; none for
// anything else, including 0 or a negative id, which would otherwise leave the row queued and
// sent again for ever.
struct ReportReply {
    static std::optional<std::int64_t> acceptedId(std::string_view body);
};

}  // namespace quarzo
