/*
 * Loads the player's key/value rows into memory and writes later changes back to those rows.
 * initTables has to run before initData, which inserts the missing keys and fills the fields;
 * after that, writes are plain updates that rely on the rows being there. Coin and gem changes all
 * pass through changeBalance, which stores the ledger row and the new balance in one transaction,
 * then updates memory and notifies listeners. Version texts are compared as lists of numbers, not
 * as strings.
 */
#include "data/DataPlayer.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "common/LocalClock.h"
#include "common/NotificationCenter.h"
#include "data/DBController.h"
#include "data/DataBooking.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DeviceInfo.h"

namespace quarzo {

namespace {

// Holds the one instance in a function-local static, so it exists by the first call whatever the
// start-up order; getInstance fills it and destroyInstance empties it.
std::unique_ptr<DataPlayer>& slot() {
    static std::unique_ptr<DataPlayer> instance;
    return instance;
}

// A row's starting values. `str` says how to produce the text column, because a random nickname
// and the current time cannot be constants in the table.
struct DefaultRow {
    const char* name;
    std::int64_t val;
    enum class Str { Empty, RandomName, Now } str;
};

// The twelve keys in the order initData checks them, with the values of a fresh install.
constexpr DefaultRow kDefaults[] = {
    {DataPlayer::COL_GEM, 0, DefaultRow::Str::Empty},
    {DataPlayer::COL_COIN, 100, DefaultRow::Str::Empty},
    {DataPlayer::COL_CHARGE_GEM, 0, DefaultRow::Str::Empty},
    {DataPlayer::COL_RM_AD, 0, DefaultRow::Str::Empty},
    {DataPlayer::COL_BEST_ARCADE, 0, DefaultRow::Str::Empty},
    {DataPlayer::COL_BEST_TIME, 0, DefaultRow::Str::Empty},
    {DataPlayer::COL_BEST_DUNK, 0, DefaultRow::Str::Empty},
    {DataPlayer::COL_UID, 0, DefaultRow::Str::Empty},
    {DataPlayer::COL_UNAME, 0, DefaultRow::Str::RandomName},
    {DataPlayer::COL_AVATAR, 1, DefaultRow::Str::Empty},
    {DataPlayer::COL_DEVICE_ID, 0, DefaultRow::Str::Empty},
    {DataPlayer::COL_CREATE_TIME, 0, DefaultRow::Str::Now},
};

// Dotted decimal parts; empty when any part is not a plain decimal number.
std::optional<std::vector<long long>> versionParts(const std::string& text) {
    // For example "1.10.3" gives 1, 10, 3, while "", "1." and "1..2" give nothing because one part
    // has no digits.
    std::vector<long long> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        const std::size_t end = dot == std::string::npos ? text.size() : dot;
        long long value = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // `ptr` must reach the end of the part, so "3b" is refused and not read as 3. `ec` catches
        // a number too large for long long, and the sign test catches "-1", which from_chars
        // accepts.
        if (first == last || ec != std::errc() || ptr != last || value < 0)
            return std::nullopt;
        parts.push_back(value);
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

}  // namespace

DataPlayer& DataPlayer::getInstance() {
    if (!slot())
        slot() = std::make_unique<DataPlayer>();
    return *slot();
}

// References obtained from getInstance dangle after this. The next getInstance builds an object
// with default fields, so initData has to run again before its values mean anything.
void DataPlayer::destroyInstance() {
    slot().reset();
}

bool DataPlayer::initTables() {
    DBController::connection().exec(
        "CREATE TABLE IF NOT EXISTS t_player (name VARCHAR(128) NOT NULL UNIQUE, val INT DEFAULT "
        "0, str VARCHAR(128) DEFAULT '')");
    return true;
}

// Reads the whole table first, then inserts a default for each key it lacks, and only then assigns
// the fields from the two maps.
void DataPlayer::initData() {
    SqliteConnection& con = DBController::connection();
    std::map<std::string, std::int64_t> vals;
    std::map<std::string, std::string> strs;
    {
        // The enclosing block ends this read, and so resets its statement, before the inserts
        // below start.
        SqliteStatement rows = con.prepare("SELECT name, val, str FROM t_player");
        while (rows.step()) {
            const std::string name = rows.getText(0);
            vals[name] = rows.getInt(1);
            strs[name] = rows.getText(2);
        }
    }
    const std::string randomName = RandName();
    const std::string now = LocalClock::now().format();
    for (const DefaultRow& row : kDefaults) {
        // Stored keys keep their values. A fresh table gets all twelve rows; one that lacks only
        // the avatar gets that row with 1. If a run stops halfway, the next one adds the rest.
        if (vals.count(row.name))
            continue;
        const std::string str = row.str == DefaultRow::Str::RandomName ? randomName
                                : row.str == DefaultRow::Str::Now      ? now
                                                                       : "";
        con.prepare("INSERT INTO t_player (name, val, str) VALUES (?, ?, ?)")
            .bind(1, row.name)
            .bind(2, row.val)
            .bind(3, str)
            .run();
        // The maps must mirror the insert: without this, the lookups below would create a 0 for a
        // new key, and a fresh install would show 0 coins until the next start instead of 100.
        vals[row.name] = row.val;
        strs[row.name] = str;
    }
    numGem = vals[COL_GEM];
    numCoin = vals[COL_COIN];
    chargeGem = static_cast<int>(vals[COL_CHARGE_GEM]);
    bestArcade = static_cast<int>(vals[COL_BEST_ARCADE]);
    bestTimeMode = static_cast<int>(vals[COL_BEST_TIME]);
    bestDunk = static_cast<int>(vals[COL_BEST_DUNK]);
    uid = vals[COL_UID];
    avatar = static_cast<int>(vals[COL_AVATAR]);
    deviceId = vals[COL_DEVICE_ID];
    isRmAd = vals[COL_RM_AD] > 0;
    uname = strs[COL_UNAME];
    // Text that does not parse falls back to the current time in memory only; the row stays as
    // stored.
    createTime = DateTime::parse(strs[COL_CREATE_TIME]).value_or(LocalClock::now());
    luckyShotTime = DateTime::max();
    luckyShotFailDays = 0;
}

int DataPlayer::getTrophy(VsMode mode) const {
    // find, unlike operator[], adds no entry for a mode that was never updated, and works in a
    // const method.
    const auto it = vsTrophies.find(mode);
    return it == vsTrophies.end() ? 0 : it->second;
}

void DataPlayer::setIsRmAd(bool value) {
    isRmAd = value;
    // The flag is stored as 1 or 0 in the integer column; initData reads any value above 0 as
    // true.
    Modify(COL_RM_AD, std::int64_t{value ? 1 : 0});
}

void DataPlayer::setCreateTime(const DateTime& value) {
    createTime = value;
    Modify(COL_CREATE_TIME, value.format());
}

void DataPlayer::setUid(std::int64_t value) {
    uid = value;
    Modify(COL_UID, value);
}

void DataPlayer::setUname(const std::string& value) {
    uname = value;
    Modify(COL_UNAME, value);
}

void DataPlayer::setAvatar(int value) {
    avatar = value;
    Modify(COL_AVATAR, std::int64_t{value});
}

void DataPlayer::setDeviceId(std::int64_t value) {
    deviceId = value;
    Modify(COL_DEVICE_ID, value);
}

// Writes only the integer column and leaves `str` alone. True means the statement ran: a name
// without a row changes nothing and also returns true, while an SQLite failure throws.
bool DataPlayer::Modify(const std::string& name, std::int64_t val) {
    DBController::connection()
        .prepare("UPDATE t_player SET val = ? WHERE name = ?")
        .bind(1, val)
        .bind(2, name)
        .run();
    return true;
}

// The counterpart for the text column; `val` keeps its value.
bool DataPlayer::Modify(const std::string& name, const std::string& str) {
    DBController::connection()
        .prepare("UPDATE t_player SET str = ? WHERE name = ?")
        .bind(1, str)
        .bind(2, name)
        .run();
    return true;
}

// `balance` is a reference to numGem or numCoin, and `key` must name the row of that same field. A
// refused change returns false before anything is written; a failed write leaves by exception.
bool DataPlayer::changeBalance(std::int64_t& balance, int delta, MoneyType moneyType,
                               const char* key, BookingEventType eventType, const std::string& note,
                               const std::function<void()>& alongside) {
    // The sum is made in 64 bits, so it cannot wrap before the range test. With 100 coins, a delta
    // of -150 gives -50 and is refused; -100 gives 0 and passes.
    const std::int64_t next = balance + delta;
    if (next < 0 || next > MAX_BALANCE)
        return false;
    // Only gems gained through an IAP event add to the charge total; gems from other events and
    // all gem spending leave it as it was.
    const bool raisesCharge =
        moneyType == MoneyType::GEM && eventType == BookingEventType::IAP && delta > 0;
    const std::int64_t nextCharge = chargeGem + (raisesCharge ? delta : 0);
    {
        // Ledger row and balance commit together or not at all; memory follows the commit.
        SqliteTransaction transaction(DBController::connection());
        DataBooking::getInstance().Add(eventType, moneyType, delta, next, note);
        Modify(key, next);
        if (raisesCharge)
            Modify(COL_CHARGE_GEM, nextCharge);
        // Runs inside the open transaction, so it must not start another one: SQLite refuses a
        // nested BEGIN. That rules out AddGem and AddCoin here too. If it throws, the ledger row
        // and balance are rolled back and the fields below stay untouched.
        if (alongside)
            alongside();
        transaction.commit();
    }
    // Reached only after a successful commit, and placed before the notification so that a
    // listener reading the getters sees the new balance.
    balance = next;
    chargeGem = static_cast<int>(nextCharge);
    NotificationCenter::getInstance().Notify(moneyType == MoneyType::GEM
                                                 ? NotificationCenter::GEM_CHANGE
                                                 : NotificationCenter::COIN_CHANGE);
    return true;
}

bool DataPlayer::AddCoin(int delta, BookingEventType eventType, const std::string& note,
                         const std::function<void()>& purchase) {
    return changeBalance(numCoin, delta, MoneyType::COIN, COL_COIN, eventType, note, purchase);
}

bool DataPlayer::AddGem(int delta, BookingEventType eventType, const std::string& note) {
    return changeBalance(numGem, delta, MoneyType::GEM, COL_GEM, eventType, note);
}

bool DataPlayer::AddCoin(int delta, BookingEventType eventType, const std::string& note) {
    return changeBalance(numCoin, delta, MoneyType::COIN, COL_COIN, eventType, note);
}

void DataPlayer::UpdateBestArcade(int score) {
    // An equal score passes as well and rewrites the same value. The comparison relies on initData
    // having loaded the stored best, since the field starts at 0.
    if (score >= bestArcade) {
        bestArcade = score;
        Modify(COL_BEST_ARCADE, std::int64_t{score});
    }
}

void DataPlayer::UpdateBestTimeMode(int score) {
    if (score >= bestTimeMode) {
        bestTimeMode = score;
        Modify(COL_BEST_TIME, std::int64_t{score});
    }
}

void DataPlayer::UpdateBestDunk(int score) {
    if (score >= bestDunk) {
        bestDunk = score;
        Modify(COL_BEST_DUNK, std::int64_t{score});
    }
}

// Gives a "u" followed by five to eight digits. Nothing here checks that the name is unique.
std::string DataPlayer::RandName() {
    std::string name = "u";
    name += std::to_string(engine::Random::rangeInt(10000, 99999999));
    return name;
}

bool DataPlayer::isLatestVersion() const {
    return isLatestVersion(engine::DeviceInfo::appVersion(), lastestVersion);
}

// Compares the first part that differs. Own "1.10" against announced "1.9" is current, because 10
// is above 9, although a text comparison would say otherwise; own "1.2.3" against "1.3" is not. An
// empty announcement counts as no update.
bool DataPlayer::isLatestVersion(const std::string& own, const std::string& announced) {
    if (announced.empty() || own == announced)
        return true;
    auto ownParts = versionParts(own);
    auto announcedParts = versionParts(announced);
    if (!ownParts || !announcedParts) {
        // A malformed server value must not break start-up; it cannot announce an update.
        engine::logf("DataPlayer.isLatestVersion cannot compare \"{}\" with \"{}\"", own,
                     announced);
        return true;
    }
    // The shorter list is filled with zeros, so "1.2" and "1.2.0" compare as equal and the loop
    // never reads past either end.
    const std::size_t length = std::max(ownParts->size(), announcedParts->size());
    ownParts->resize(length, 0);
    announcedParts->resize(length, 0);
    for (std::size_t i = 0; i < length; ++i)
        if ((*ownParts)[i] != (*announcedParts)[i])
            return (*announcedParts)[i] < (*ownParts)[i];
    return true;
}

}  // namespace quarzo
