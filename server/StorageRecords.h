#pragma once

#include <cstdint>
#include <string>

namespace quarzo {

// Plain rows exchanged between the request handlers and a Storage backend. Date-times are held as
// Unix seconds (server clock, UTC) so both backends store and compare them as integers.

struct PlayerIdentity {
    std::int64_t uid = 0;
    std::int64_t deviceId = 0;
};

struct LoginInfo {
    std::string deviceKey;  // digest of the device's own identifier, never the identifier itself
    std::string model;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::string ver;
    std::int64_t at = 0;
};

struct PlayerRecord {
    PlayerIdentity identity;
    std::string deviceKey;
    std::int64_t createdAt = 0;
    std::int64_t luckyShotTime = 0;
    std::int64_t luckyShotFailDays = 0;
};

struct ProfileSnapshot {
    std::int64_t gem = 0;
    std::int64_t chargeGem = 0;
    std::int64_t coin = 0;
    std::string uname;
    std::int64_t avatar = 0;
    std::string dress;
    std::int64_t at = 0;
};

struct GameReport {
    std::int64_t uid = 0;
    std::int64_t level = 0;
    std::int64_t pass = 0;
    std::int64_t score = 0;
    std::string boosters;
    std::int64_t interAd = 0;
    std::int64_t shoot = 0;
    std::int64_t goal = 0;
    std::int64_t remain = 0;
    std::int64_t reviveNum = 0;
    std::int64_t reviveAd = 0;
    std::int64_t reviveGem = 0;
    std::int64_t reviveCant = 0;
    std::int64_t startTimeLocal = 0;
    std::int64_t endTimeLocal = 0;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    std::string ver;
    std::int64_t flags = 0;  // GameFlag bits; 0 = plausible, eligible for the leaderboard
    std::int64_t receivedAt = 0;
};

struct BookingReport {
    std::int64_t uid = 0;
    std::int64_t deviceId = 0;
    std::int64_t localId = 0;
    std::int64_t event = 0;
    std::int64_t moneyType = 0;
    std::int64_t delta = 0;
    std::int64_t result = 0;
    std::string note;
    std::int64_t time = 0;
    std::int64_t timeLocal = 0;
    std::string checksum;
    std::string ver;
    std::int64_t flags = 0;  // BookingFlag bits
    std::int64_t receivedAt = 0;
};

// Outcome of an idempotent insert: the row's server id, and whether this call created it.
struct StoredRow {
    std::int64_t id = 0;
    bool created = false;
};

struct RankEntry {
    std::int64_t uid = 0;
    std::int64_t score = 0;
    std::int64_t time = 0;  // end of the game that made the best score
    std::string uname;
    std::int64_t avatar = 0;
};

// A player that a recovery code moved to a new device, with the profile last uploaded.
struct RecoveredPlayer {
    PlayerIdentity identity;
    ProfileSnapshot profile;
};

struct RowCounts {
    std::int64_t players = 0;
    std::int64_t games = 0;
    std::int64_t flaggedGames = 0;
    std::int64_t bookings = 0;
    std::int64_t flaggedBookings = 0;
    std::int64_t snapshots = 0;
};

}  // namespace quarzo
