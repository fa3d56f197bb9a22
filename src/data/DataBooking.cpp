/*
 * Writes ledger rows to t_booking and carries them through their upload. A new row starts with
 * server_id 0 and can be uploaded once it has a uid above 0. UpdateServerId then takes it out of
 * the queue, and DeleteUploaded removes it after it has aged. Rows written before the player has
 * an identity wait with uid and device 0 until they are either given one or deleted. initTables
 * must run before any other database call here.
 */
#include "data/DataBooking.h"

#include "common/LocalClock.h"
#include "common/ServerClock.h"
#include "data/DBController.h"
#include "data/DataPlayer.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Sha1.h"

namespace quarzo {

// Supplies the column list of the upload query. QueryOneForUpload finds its values by name, so the
// order here may change, but a column it reads must not be left out.
const std::vector<std::string> DataBooking::Keys = {
    COL_ID,     COL_SERVER_ID, COL_UID,        COL_DEVICE, COL_EVENT,   COL_TYPE,    COL_DELTA,
    COL_RESULT, COL_TIME,      COL_TIME_LOCAL, COL_NOTE,   COL_VERSION, COL_CHECKSUM};

const char* const DataBooking::CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS t_booking (id INTEGER PRIMARY KEY AUTOINCREMENT, server_id INT "
    "DEFAULT 0, uid INT DEFAULT 0, device INT DEFAULT 0, event INT, type INT, delta INT, result "
    "INT, note VARCHAR(128) DEFAULT '', time DATETIME DEFAULT '1970-01-01', time_local DATETIME "
    "DEFAULT '1970-01-01', version VARCHAR(16) NOT NULL, checksum VARCHAR(32))";

namespace {

// Gives "id, server_id, uid, ..."; the separator is skipped while the output is still empty.
std::string joinedKeys() {
    std::string out;
    for (const std::string& key : DataBooking::Keys)
        out += (out.empty() ? "" : ", ") + key;
    return out;
}

// Unreadable text becomes DateTime::min(), so one bad date does not keep a row from being read.
DateTime parsedOrMin(const std::string& text) {
    return DateTime::parse(text).value_or(DateTime::min());
}

}  // namespace

std::unique_ptr<DataBooking>& DataBooking::slot() {
    static std::unique_ptr<DataBooking> instance;
    return instance;
}

// Built on first use. As the object holds no data, destroying and rebuilding it loses no ledger
// rows.
DataBooking& DataBooking::getInstance() {
    if (!slot())
        slot() = std::make_unique<DataBooking>();
    return *slot();
}

void DataBooking::destroyInstance() {
    slot().reset();
}

bool DataBooking::initTables() {
    // DBController::instance must be set before this call, as it is dereferenced directly.
    DBController& db = *DBController::instance;
    db.getCon().exec(CREATE_TABLE);
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so a table without these
    // columns gets them here. The defaults match those in CREATE_TABLE, which makes its old rows
    // count as having no identity.
    db.addColumnIfNotExists(TABLE_NAME, COL_UID, COL_TYPE_UID);
    db.addColumnIfNotExists(TABLE_NAME, COL_DEVICE, COL_TYPE_DEVICE);
    db.addColumnIfNotExists(TABLE_NAME, COL_TIME_LOCAL, COL_TYPE_TIME_LOCAL);
    // The upload queue is read by server_id and id on every try; the ledger may hold many
    // confirmed rows for two days.
    db.getCon().exec("CREATE INDEX IF NOT EXISTS i_booking_upload ON t_booking (server_id, id)");
    return true;
}

// Only these four values enter the text, so uid, device and server_id can be filled in later
// without making the checksum stale. Renaming an enumerator's text would change the checksum of
// the same movement. An event outside the enumeration appears as its number, e.g. 99_GEM_5_25.
std::string DataBooking::checksumText(BookingEventType eventType, MoneyType moneyType,
                                      std::int64_t delta, std::int64_t result) {
    return toString(eventType) + "_" + toString(moneyType) + "_" + std::to_string(delta) + "_" +
           std::to_string(result);
}

std::string DataBooking::checksum(BookingEventType eventType, MoneyType moneyType,
                                  std::int64_t delta, std::int64_t result) {
    return engine::sha1Hex(checksumText(eventType, moneyType, delta, result), true);
}

bool DataBooking::Add(BookingEventType eventType, MoneyType moneyType, std::int64_t delta,
                      std::int64_t result, const std::string& note) {
    const DataPlayer& player = DataPlayer::getInstance();
    // id and server_id are left out: SQLite assigns the first, and the second defaults to 0, which
    // marks the row as not uploaded. The bind numbers below follow this column order.
    SqliteStatement insert = DBController::connection().prepare(
        "INSERT INTO t_booking (uid, device, event, type, delta, result, version, note, "
        "checksum, time, time_local) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, player.Uid())
        .bind(2, player.DeviceId())
        .bind(3, static_cast<int>(eventType))
        .bind(4, static_cast<int>(moneyType))
        .bind(5, delta)
        .bind(6, result)
        .bind(7, engine::DeviceInfo::appVersion())
        .bind(8, note)
        .bind(9, checksum(eventType, moneyType, delta, result))
        .bind(10, ServerClock::now().format())
        .bind(11, LocalClock::now().format());
    insert.run();
    return true;
}

// Newest first. Only the money type, delta, result and time are filled; the other fields keep
// their defaults, including eventType. A cnt of 0 gives an empty list, while SQLite takes a
// negative LIMIT as no limit.
std::vector<DataBookingItem> DataBooking::queryLatestItems(BookingEventType eventType, int cnt) {
    SqliteStatement query = DBController::connection().prepare(
        "SELECT type, delta, result, time FROM t_booking WHERE event = ? ORDER BY time DESC "
        "LIMIT ?");
    query.bind(1, static_cast<int>(eventType)).bind(2, cnt);
    std::vector<DataBookingItem> items;
    while (query.step()) {
        DataBookingItem item;
        item.moneyType = static_cast<MoneyType>(query.getInt(0));
        item.delta = query.getInt64(1);
        item.result = query.getInt64(2);
        item.time = parsedOrMin(query.getText(3));
        items.push_back(std::move(item));
    }
    return items;
}

// Reading does not take the row off the queue: the same row comes back on each call until
// UpdateServerId gives it a non-zero id or it is deleted.
std::optional<DataBookingItem> DataBooking::QueryOneForUpload() {
    static const std::string sql = "SELECT " + joinedKeys() +
                                   " FROM t_booking WHERE server_id = 0 AND uid > 0 ORDER BY id "
                                   "LIMIT 1";
    SqliteStatement query = DBController::connection().prepare(sql);
    if (!query.step())
        return std::nullopt;
    // Looks columns up by name, so the reads below do not depend on the order of Keys.
    const auto column = [&](const char* name) { return query.columnIndex(name); };
    DataBookingItem item;
    item.id = query.getInt64(column(COL_ID));
    item.serverId = query.getInt64(column(COL_SERVER_ID));
    item.uid = query.getInt64(column(COL_UID));
    item.deviceId = query.getInt64(column(COL_DEVICE));
    item.eventType = static_cast<BookingEventType>(query.getInt(column(COL_EVENT)));
    item.moneyType = static_cast<MoneyType>(query.getInt(column(COL_TYPE)));
    item.delta = query.getInt64(column(COL_DELTA));
    item.result = query.getInt64(column(COL_RESULT));
    item.time = parsedOrMin(query.getText(column(COL_TIME)));
    item.timeLocal = parsedOrMin(query.getText(column(COL_TIME_LOCAL)));
    item.note = query.getText(column(COL_NOTE));
    item.version = query.getText(column(COL_VERSION));
    item.checksum = query.getText(column(COL_CHECKSUM));
    return item;
}

// Touches only rows where both values are 0, so rows that already belong to a player keep their
// owner. With a positive uid, the rows it fills become visible to QueryOneForUpload.
void DataBooking::UpdateUidAndDeviceId(std::int64_t uid, std::int64_t deviceId) {
    DBController::connection()
        .prepare("UPDATE t_booking SET uid = ?, device = ? WHERE uid = 0 AND device = 0")
        .bind(1, uid)
        .bind(2, deviceId)
        .run();
}

// Deletes the same rows that UpdateUidAndDeviceId would fill in. Called first, it leaves that
// method nothing to assign.
void DataBooking::DeleteNonUid() {
    DBController::connection().prepare("DELETE FROM t_booking WHERE uid = 0 AND device = 0").run();
}

// A positive serverId ends the row's upload and makes it eligible for DeleteUploaded; 0 leaves it
// in the queue.
void DataBooking::UpdateServerId(std::int64_t id, std::int64_t serverId) {
    DBController::connection()
        .prepare("UPDATE t_booking SET server_id = ? WHERE id = ?")
        .bind(1, serverId)
        .bind(2, id)
        .run();
}

void DataBooking::DeleteUploaded() {
    // On Friday at noon the cut-off is Wednesday at noon; a row with only one clock before that
    // stays. Dates are compared as formatted text, which relies on format() sorting in time order.
    // Rows without a server id are kept however old they are.
    const std::string cutOff = (LocalClock::now() - TimeSpan::fromDays(2)).format();
    DBController::connection()
        .prepare("DELETE FROM t_booking WHERE server_id > 0 AND time < ? AND time_local < ?")
        .bind(1, cutOff)
        .bind(2, cutOff)
        .run();
}

}  // namespace quarzo
