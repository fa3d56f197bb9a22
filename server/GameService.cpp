/*
 * Answers each endpoint of the game protocol with a status and one JSON object. handle() calls
 * dispatch(), which picks the endpoint's method; that method parses and checks its values first,
 * then looks up the player and checks the credential where it needs them, and only then writes. A
 * refusal at any depth is thrown as RequestError and becomes a reply in handle(). Login and
 * recovery issue the credentials that later requests present. Storage and the rank cache are
 * shared between calls: a newly stored ranked game invalidates the cached rankings of its level.
 */
#include "GameService.h"

#include <climits>
#include <utility>

#include <nlohmann/json.hpp>

#include "DeviceCredentials.h"
#include "LedgerChecks.h"
#include "QueryValues.h"
#include "RankSelection.h"
#include "RequestError.h"
#include "common/DateTime.h"

namespace quarzo {
namespace {

using Json = nlohmann::json;

// Bounds uids and device ids alike; it equals the largest value newDeviceId() can return, so no id
// issued there is refused when it comes back.
constexpr std::int64_t MAX_ID32 = INT32_MAX;
constexpr std::int64_t MAX_MONEY = 1'000'000'000'000'000;  // far above any wallet
constexpr std::int64_t MAX_COUNT = 10'000'000;             // scores, shots, balls
constexpr std::int64_t MAX_SMALL_COUNT = 1'000'000;        // revives, ad codes
constexpr std::int64_t MAX_SCREEN = 100'000;
constexpr std::int64_t MAX_LEVEL = 99'999;
constexpr std::int64_t MAX_RANK_DAYS = 3650;
constexpr std::size_t MAX_NAME_BYTES = 64;
constexpr std::size_t MAX_NOTE_BYTES = 128;
constexpr std::size_t MAX_DEVICE_BYTES = 128;
constexpr std::size_t MAX_DRESS_BYTES = 8192;
constexpr std::string_view VERSION_CHARS =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._+-";
constexpr std::string_view BOOSTER_CHARS = "0123456789~,";
constexpr std::string_view CHECKSUM_CHARS =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

struct PathName {
    Endpoint endpoint;
    std::string_view path;
};

// Searched in both directions, by path and by endpoint. Unknown has no row on purpose: both
// searches fall through to their own default for it. A new endpoint needs a row here and a case in
// dispatch().
constexpr PathName PATHS[] = {
    {Endpoint::Login, "/login"},
    {Endpoint::QueryUser, "/queryuser"},
    {Endpoint::Snapshot, "/snapshot"},
    {Endpoint::Booking, "/booking"},
    {Endpoint::ReportLevel, "/report_level"},
    {Endpoint::ReportBooking, "/report_booking"},
    {Endpoint::QueryRank, "/queryrank"},
    {Endpoint::Time, "/time"},
    {Endpoint::RecoveryCode, "/recovery_code"},
    {Endpoint::Recover, "/recover"},
};

constexpr std::size_t MAX_CREDENTIAL_BYTES = 256;
constexpr std::size_t MAX_RECOVERY_CODE_BYTES = 64;

std::string dump(const Json& json) {
    // Stored text is checked UTF-8; replacing keeps a reply well-formed should that ever slip.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Marks success by adding `ret` 0 to `body`, which must be a JSON object for the key to be set.
// Error replies are built in handle() instead and carry their status as `ret`.
ServiceReply ok(Json body, std::string outcome, std::int64_t uid) {
    body["ret"] = 0;
    return {200, dump(body), std::move(outcome), uid};
}

std::string timeText(std::int64_t unixSeconds) {
    return DateTime::fromUnixSeconds(unixSeconds).format();
}

// Lets 0 through, which stands for no player yet. Callers that need a player must deal with 0
// themselves; those that look one up skip storage for it.
std::int64_t readUid(const QueryValues& values) {
    return values.integer("uid", 0, MAX_ID32);
}

}  // namespace

Endpoint endpointFromPath(std::string_view path) {
    for (const auto& entry : PATHS) {
        if (entry.path == path) {
            return entry.endpoint;
        }
    }
    return Endpoint::Unknown;
}

const char* endpointPath(Endpoint endpoint) {
    for (const auto& entry : PATHS) {
        if (entry.endpoint == endpoint) {
            // Each path views a whole string literal, so data() ends in a null character. A path
            // cut out of a longer string would break this.
            return entry.path.data();
        }
    }
    return "?";
}

// The rank cache reads its lifetime from the member, since the parameter has already been moved
// from. This relies on _settings being declared before _rankCache in the class.
GameService::GameService(Storage& storage, ServiceSettings settings)
    : _storage(storage),
      _settings(std::move(settings)),
      _rankCache(std::chrono::milliseconds(_settings.rankCacheMilliseconds)) {}

// A clock given in the settings replaces the system's, for expiry checks, stored times and ranking
// windows alike.
std::int64_t GameService::now() const {
    return _settings.clock ? _settings.clock() : DateTime::utcNow().toUnixSeconds();
}

// RequestError keeps its own status and text, and StorageError becomes a 503. Other exceptions,
// such as the std::runtime_error of newDeviceId(), pass on to the caller. Error replies leave the
// uid at its default of -1, which is then what the access log shows.
ServiceReply GameService::handle(Endpoint endpoint, std::string_view query, std::string_view form) {
    try {
        return dispatch(endpoint, query, form);
    } catch (const RequestError& error) {
        return {error.status(), dump(Json{{"ret", error.status()}, {"error", error.what()}}),
                error.what()};
    } catch (const StorageError& error) {
        // The cause goes to the log; the client only learns to try again.
        return {503, dump(Json{{"ret", 503}, {"error", "storage unavailable"}}),
                std::string("storage error: ") + error.what()};
    }
}

ServiceReply GameService::dispatch(Endpoint endpoint, std::string_view query,
                                   std::string_view form) {
    // There is no default case, so a compiler can warn when a new endpoint is left out. Unknown
    // breaks out to the same 404 as a value outside the enum.
    switch (endpoint) {
        case Endpoint::Login:
            return login(query);
        case Endpoint::QueryUser:
            return queryUser(query);
        case Endpoint::Snapshot:
            return snapshot(query, form);
        case Endpoint::Booking:
            return booking(query);
        case Endpoint::ReportLevel:
            return reportLevel(query);
        case Endpoint::ReportBooking:
            return reportBooking(query);
        case Endpoint::QueryRank:
            return queryRank(query);
        case Endpoint::Time:
            return time(query);
        case Endpoint::RecoveryCode:
            return recoveryCode(query);
        case Endpoint::Recover:
            return recover(query);
        case Endpoint::Unknown:
            break;
    }
    throw RequestError(404, "no such path");
}

namespace {

// The device facts of a login (or a recovery), checked.
LoginInfo readLoginInfo(const QueryValues& q, std::int64_t now) {
    LoginInfo info;
    info.ver = q.token("ver", 32, VERSION_CHARS);
    const std::string deviceIdentifier = q.text("did", MAX_DEVICE_BYTES);
    if (deviceIdentifier.empty()) {
        throw RequestError(400, "bad value: did");
    }
    info.model = q.text("model", MAX_NAME_BYTES * 2);
    info.width = q.integer("width", 0, MAX_SCREEN);
    info.height = q.integer("height", 0, MAX_SCREEN);
    // Only the digest goes into the result; the identifier itself ends with this function and
    // never reaches storage.
    info.deviceKey = deviceKeyOf(deviceIdentifier);
    info.at = now;
    return info;
}

}  // namespace

// Checks the credential alone and asks storage nothing, so it costs the rate limit no lookup. A
// credential for a device the player has since left can therefore still yield claims here;
// requireCredential() is what compares it with the stored player.
std::optional<SessionClaims> GameService::validCredential(std::string_view query) const {
    if (!_settings.credentials) {
        return std::nullopt;
    }
    try {
        const QueryValues q = QueryValues::parse(query);
        if (!q.has("tok")) {
            return std::nullopt;
        }
        SessionClaims claims;
        if (_settings.credentials->check(q.text("tok", MAX_CREDENTIAL_BYTES), now(), claims) ==
            CredentialCheck::Valid) {
            return claims;
        }
    } catch (const RequestError&) {
        // A malformed query is refused by the path itself; here it is simply no credential.
    }
    return std::nullopt;
}

CredentialCheck GameService::requireCredential(const QueryValues& q, std::int64_t uid,
                                               const std::optional<PlayerRecord>& player) const {
    // Missing is returned rather than thrown because the callers differ: snapshot() and
    // recoveryCode() refuse it, reportLevel() flags the game, and reportBooking() goes by the
    // device id.
    if (!q.has("tok")) {
        return CredentialCheck::Missing;
    }
    // Without credentials configured there is nothing to check a sent one against, so it is
    // refused rather than ignored.
    if (!_settings.credentials) {
        throw RequestError(403, "credential refused");
    }
    SessionClaims claims;
    const CredentialCheck check =
        _settings.credentials->check(q.text("tok", MAX_CREDENTIAL_BYTES), now(), claims);
    // Tested before the claims, so that expiry has its own message and a client can tell it from a
    // refusal.
    if (check == CredentialCheck::Expired) {
        throw RequestError(403, "credential expired");
    }
    // Signed for another player, or for a device the player no longer uses (recovered since).
    if (check != CredentialCheck::Valid || claims.uid != uid || !player ||
        player->identity.deviceId != claims.deviceId) {
        throw RequestError(403, "credential refused");
    }
    return check;
}

ServiceReply GameService::login(std::string_view query) {
    const QueryValues q = QueryValues::parse(query);
    const std::int64_t uid = readUid(q);
    // All values are checked before storage is touched, so a bad one leaves neither a login record
    // nor a new player behind.
    const LoginInfo info = readLoginInfo(q, now());

    PlayerIdentity identity;
    std::string outcome;
    const auto known = uid > 0 ? _storage.findPlayer(uid) : std::nullopt;
    if (known) {
        // The stored digest must match that of the identifier just sent. A mismatch is refused and
        // does not fall through to creating a player.
        if (known->deviceKey != info.deviceKey) {
            throw RequestError(403, "device does not match uid");
        }
        _storage.recordLogin(uid, info);
        identity = known->identity;
        outcome = "known player";
    } else {
        // A uid this server never gave (or 0) starts a new player.
        identity = _storage.createPlayer(info, newDeviceId());
        outcome = "new player";
    }

    // The `did` sent back is the numeric device id held by the server, not the identifier text
    // that the game sent under the same name. Later booking reports must carry this number.
    Json body{{"uid", identity.uid}, {"did", identity.deviceId}};
    // Issued at info.at, the same moment as the login facts, so that the clock is read once for
    // both.
    if (_settings.credentials) {
        body["tok"] = _settings.credentials->issue(identity.uid, identity.deviceId, info.at);
    }
    const LoginSettings& extra = _settings.login;
    if (!extra.latestVersion.empty()) {
        body["lver"] = extra.latestVersion;
    }
    // Points at the optionals in the settings to avoid copying them. A flag set to 0 is still sent
    // as 0; one that is not set leaves its key out of the reply.
    const std::pair<const char*, const std::optional<int>*> flags[] = {
        {"fu", &extra.forceUpdate},
        {"showrank", &extra.showRank},
        {"pushls", &extra.pushLuckyShot},
        {"pushprmd", &extra.pushPyramid},
    };
    for (const auto& [key, value] : flags) {
        if (value->has_value()) {
            body[key] = **value;
        }
    }
    return ok(std::move(body), outcome, identity.uid);
}

ServiceReply GameService::queryUser(std::string_view query) {
    const QueryValues q = QueryValues::parse(query);
    const std::int64_t uid = readUid(q);
    // Uid 0 skips the lookup and ends in the same 404 as a uid that storage does not know.
    const auto player = uid > 0 ? _storage.findPlayer(uid) : std::nullopt;
    if (!player) {
        throw RequestError(404, "unknown uid");
    }
    Json user{{"uid", uid},
              {"luckyshot_time", timeText(player->luckyShotTime)},
              {"luckyshot_fail_days", player->luckyShotFailDays}};
    return ok(Json{{"user", std::move(user)}}, "found", uid);
}

// Both query and form are checked before the credential, and the credential before the write, so a
// refused request changes nothing in the stored profile.
ServiceReply GameService::snapshot(std::string_view query, std::string_view form) {
    const QueryValues q = QueryValues::parse(query);
    const std::int64_t uid = readUid(q);
    const QueryValues f = QueryValues::parse(form);
    ProfileSnapshot s;
    s.gem = f.integer("gem", 0, MAX_MONEY);
    s.chargeGem = f.integer("charge_gem", 0, MAX_MONEY);
    s.coin = f.integer("coin", 0, MAX_MONEY);
    s.uname = f.text("uname", MAX_NAME_BYTES);
    s.avatar = f.integer("avatar", 0, MAX_SMALL_COUNT);
    s.dress = f.text("dress", MAX_DRESS_BYTES);
    // An empty dress is allowed. Other text must parse as JSON but is stored exactly as sent: "{}"
    // passes, while "{" is refused with 400.
    if (!s.dress.empty() && !Json::accept(s.dress)) {
        throw RequestError(400, "bad value: dress");
    }
    s.at = now();
    if (_settings.credentials) {
        const auto player = uid > 0 ? _storage.findPlayer(uid) : std::nullopt;
        // A profile is only ever overwritten by its owner.
        if (requireCredential(q, uid, player) == CredentialCheck::Missing) {
            throw RequestError(403, "credential required");
        }
    }
    // Uid 0 is tested first, so storage is not asked for it. A false from saveSnapshot() is
    // answered as an unknown uid.
    if (uid == 0 || !_storage.saveSnapshot(uid, s)) {
        throw RequestError(404, "unknown uid");
    }
    return ok(Json::object(), "stored", uid);
}

ServiceReply GameService::booking(std::string_view query) {
    const QueryValues q = QueryValues::parse(query);
    const std::int64_t uid = readUid(q);
    // Nothing is handed out through this poll yet; the game only logs the reply.
    return ok(Json{{"bookings", Json::array()}}, "nothing pending", uid);
}

// Stores one game report. Malformed values, an unknown uid or a bad credential refuse it; anything
// else doubtful is kept and marked in its flags, which also decide whether it is ranked.
ServiceReply GameService::reportLevel(std::string_view query) {
    const QueryValues q = QueryValues::parse(query);
    GameReport g;
    g.uid = q.integer("uid", 1, MAX_ID32);
    g.level = q.integer("level", 1, MAX_LEVEL);
    g.pass = q.integer("pass", 0, 1);
    g.score = q.integer("score", 0, MAX_COUNT);
    g.boosters = q.token("boosters", 256, BOOSTER_CHARS);
    g.interAd = q.integer("inter_ad", 0, MAX_SMALL_COUNT);
    g.shoot = q.integer("shoot", 0, MAX_COUNT);
    g.goal = q.integer("goal", 0, MAX_COUNT);
    g.remain = q.integer("remain", 0, MAX_COUNT);
    g.reviveNum = q.integer("revive_num", 0, MAX_SMALL_COUNT);
    g.reviveAd = q.integer("revive_ad", 0, MAX_SMALL_COUNT);
    g.reviveGem = q.integer("revive_gem", 0, MAX_SMALL_COUNT);
    g.reviveCant = q.integer("revive_cant", 0, MAX_SMALL_COUNT);
    g.startTimeLocal = q.dateTime("starttimelocal");
    g.endTimeLocal = q.dateTime("endtimelocal");
    g.startTime = q.dateTime("starttime");
    g.endTime = q.dateTime("endtime");
    g.ver = q.token("ver", 32, VERSION_CHARS);
    // Set before gameFlags() runs, because the report is judged against the time of its arrival.
    g.receivedAt = now();
    const auto player = _storage.findPlayer(g.uid);
    if (!player) {
        throw RequestError(403, "unknown uid");
    }
    g.flags = gameFlags(g, g.receivedAt);
    // A report without a credential is still stored, marked as unproven; a credential that is sent
    // but does not hold throws and stores nothing. The mark must be added before storeGame() and
    // isRankedGame(), which both use the flags.
    if (_settings.credentials && requireCredential(q, g.uid, player) == CredentialCheck::Missing) {
        g.flags |= GAME_UNPROVEN;
    }
    const StoredRow row = _storage.storeGame(g);
    // Only a new row that is ranked can change a leaderboard, so a repeated report leaves the
    // cache alone. Invalidating must follow storeGame(): done earlier, another thread could cache
    // the old ranking again before the row is there.
    if (row.created && isRankedGame(g.flags)) {
        _rankCache.invalidate(g.level);
    }
    // For a new row with flags 4 the log reads "stored flagged 4"; without flags it reads just
    // "stored".
    const std::string outcome = (row.created ? "stored" : "already held") +
                                (g.flags != 0 ? " flagged " + std::to_string(g.flags) : "");
    return ok(Json{{"id_in_server", row.id}}, outcome, g.uid);
}

ServiceReply GameService::reportBooking(std::string_view query) {
    const QueryValues q = QueryValues::parse(query);
    BookingReport b;
    b.uid = q.integer("uid", 1, MAX_ID32);
    // This is the number that login or recovery returned as `did`, not the identifier text that
    // login takes under that name.
    b.deviceId = q.integer("did", 1, MAX_ID32);
    b.localId = q.integer("id", 1, INT64_MAX);
    b.event = q.integer("event", INT32_MIN, INT32_MAX);
    b.moneyType = q.integer("type", INT32_MIN, INT32_MAX);
    // The whole 64-bit range is let through, negative amounts included. bookingFlags() looks at
    // the report afterwards, and its verdict is stored with the row instead of refusing it.
    b.delta = q.integer("delta", INT64_MIN, INT64_MAX);
    b.result = q.integer("result", INT64_MIN, INT64_MAX);
    b.note = q.text("note", MAX_NOTE_BYTES);
    b.time = q.dateTime("time");
    b.timeLocal = q.dateTime("timelocal");
    b.checksum = q.token("sum", 64, CHECKSUM_CHARS);
    b.ver = q.token("ver", 32, VERSION_CHARS);
    b.receivedAt = now();
    const auto player = _storage.findPlayer(b.uid);
    // The null test must come first, as the second half dereferences the player. An unknown uid
    // and a wrong device get the same reply, so the client cannot tell them apart.
    if (!player || player->identity.deviceId != b.deviceId) {
        throw RequestError(403, "device does not match uid");
    }
    // Without a credential the device id stays the proof; a credential sent must hold.
    requireCredential(q, b.uid, player);
    b.flags = bookingFlags(b);
    const StoredRow row = _storage.storeBooking(b);
    const std::string outcome = (row.created ? "stored" : "already held") +
                                (b.flags != 0 ? " flagged " + std::to_string(b.flags) : "");
    return ok(Json{{"id_in_server", row.id}}, outcome, b.uid);
}

ServiceReply GameService::queryRank(std::string_view query) {
    const QueryValues q = QueryValues::parse(query);
    const std::int64_t uid = readUid(q);
    // Read for its check alone; the value is not used.
    q.token("ver", 32, VERSION_CHARS);
    const std::int64_t level = q.integer("l", 1, MAX_LEVEL);
    const std::int64_t days = q.integer("day", 1, MAX_RANK_DAYS);
    // The cached text is the whole reply body. It depends only on level and days, not on who asks,
    // so one entry serves all players.
    if (auto cached = _rankCache.find(level, days)) {
        return {200, std::move(*cached), "cached", uid};
    }
    // Must be taken before storage is read. If a game for this level is stored meanwhile, the
    // number passed to store() is the one from before, which lets the cache notice that these rows
    // may be out of date.
    const std::uint64_t generation = _rankCache.generationOf(level);
    // A sliding window in seconds, not calendar days: 7 days reach back 604800 seconds from now.
    const std::int64_t since = now() - days * 86400;
    Json ranks = Json::array();
    for (const RankEntry& entry : _storage.queryRank(level, since, RANK_ROWS)) {
        ranks.push_back(Json{{"avatar", entry.avatar},
                             {"time", timeText(entry.time)},
                             {"uid", entry.uid},
                             {"uname", entry.uname},
                             {"score", entry.score}});
    }
    // Counted here because the next line moves the array away.
    const std::size_t rows = ranks.size();
    ServiceReply reply = ok(Json{{"ranks", std::move(ranks)}}, std::to_string(rows) + " rows", uid);
    _rankCache.store(level, days, generation, reply.body);
    return reply;
}

ServiceReply GameService::recoveryCode(std::string_view query) {
    const QueryValues q = QueryValues::parse(query);
    const std::int64_t uid = readUid(q);
    const auto player = uid > 0 ? _storage.findPlayer(uid) : std::nullopt;
    // The settings are tested first: without credentials configured, nobody can prove ownership
    // and no code is issued.
    if (!_settings.credentials || requireCredential(q, uid, player) == CredentialCheck::Missing) {
        throw RequestError(403, "credential required");
    }
    const std::string code = newRecoveryCode();
    // The digest is taken of the normalized code, as in recover(); if the two differed, a code
    // typed back would not be found. Only the digest is stored, so the code cannot be shown again
    // later.
    _storage.saveRecoveryCode(uid, recoveryCodeDigest(normalizedRecoveryCode(code)), now());
    // The code is in the reply only; the log's outcome never holds it.
    return ok(Json{{"code", code}}, "issued", uid);
}

ServiceReply GameService::recover(std::string_view query) {
    const QueryValues q = QueryValues::parse(query);
    // Checked but not used: the code alone decides which player is recovered.
    readUid(q);
    const std::string code = normalizedRecoveryCode(q.text("code", MAX_RECOVERY_CODE_BYTES));
    const LoginInfo info = readLoginInfo(q, now());
    if (!_settings.credentials) {
        throw RequestError(403, "recovery code refused");
    }
    // A code that is empty after normalizing never reaches storage. The fresh device id is what
    // cuts off the old device: once the player carries it, credentials naming the former id fail
    // in requireCredential().
    const auto recovered =
        code.empty() ? std::nullopt
                     : _storage.recoverPlayer(recoveryCodeDigest(code), info, newDeviceId());
    // The same words as when credentials are off, so the reply does not tell why a code failed.
    if (!recovered) {
        throw RequestError(403, "recovery code refused");
    }
    const PlayerIdentity& identity = recovered->identity;
    const ProfileSnapshot& p = recovered->profile;
    // `snapshot` is 1 only when the profile has a save time, so the game can tell a saved profile
    // of zeros from one that was never saved.
    Json profile{{"gem", p.gem},
                 {"charge_gem", p.chargeGem},
                 {"coin", p.coin},
                 {"uname", p.uname},
                 {"avatar", p.avatar},
                 {"dress", p.dress},
                 {"snapshot", p.at > 0 ? 1 : 0}};
    return ok(Json{{"uid", identity.uid},
                   {"did", identity.deviceId},
                   {"tok", _settings.credentials->issue(identity.uid, identity.deviceId, info.at)},
                   {"profile", std::move(profile)}},
              "recovered", identity.uid);
}

// The uid is checked and logged but not looked up, so a player the server does not know gets the
// time too.
ServiceReply GameService::time(std::string_view query) {
    const QueryValues q = QueryValues::parse(query);
    const std::int64_t uid = readUid(q);
    return ok(Json{{"time", timeText(now())}}, "ok", uid);
}

}  // namespace quarzo
