/*
 * Loads the owned cosmetic ids per category from t_dress and keeps the map and the rows in step as
 * items are unlocked. initTables must come first, then initData, because Unlock ignores a category
 * that is not yet in the map. The id lists are stored as comma-separated text, which the two
 * conversion functions write and read. The same text fills the arrays of the JSON output.
 */
#include "data/DataDress.h"

#include <algorithm>
#include <charconv>

#include "config/ZavGameConfig.h"
#include "data/DBController.h"
#include "engine/platform/Preferences.h"

namespace quarzo {

// Decides which categories initData creates and the order of the members in ToJsonStr.
const std::vector<DressType> DataDress::ALL_TYPES = {DressType::BALL,  DressType::MACHINE,
                                                     DressType::DECOR, DressType::ENV,
                                                     DressType::RING,  DressType::NET};

namespace {

std::unique_ptr<DataDress>& slot() {
    static std::unique_ptr<DataDress> instance;
    return instance;
}

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

DataDress& DataDress::getInstance() {
    if (!slot())
        slot() = std::make_unique<DataDress>();
    return *slot();
}

void DataDress::destroyInstance() {
    slot().reset();
}

bool DataDress::initTables() {
    // SQLite does not enforce the length in VARCHAR(1024), so a longer id list is still stored
    // whole.
    DBController::connection().exec(
        "CREATE TABLE IF NOT EXISTS t_dress (type INTEGER PRIMARY KEY, ids VARCHAR(1024) NOT "
        "NULL)");
    return true;
}

std::string DataDress::idsToText(const std::vector<int>& ids) {
    std::string text;
    for (const int id : ids) {
        if (!text.empty())
            text += ',';
        text += std::to_string(id);
    }
    return text;
}

// Splits at commas and keeps the parts that are whole integers: "1, 4,x,2" gives 1, 4, 2, and an
// empty text gives an empty list. Duplicates are not removed.
std::vector<int> DataDress::idsFromText(const std::string& text) {
    std::vector<int> ids;
    std::size_t start = 0;
    // Using <= lets the part after the last comma be handled even when it is empty. For "1,4"
    // start goes 0, 2, 4 and the loop ends, as 4 is past the size of 3.
    while (start <= text.size()) {
        // find returns npos when no comma is left; min turns that into the end of the text.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const char* first = text.data() + start;
        const char* last = text.data() + comma;
        // from_chars does not skip leading spaces, so they are trimmed here.
        while (first < last && *first == ' ')
            ++first;
        while (last > first && last[-1] == ' ')
            --last;
        int value = 0;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // ptr == last rejects parts such as "4x", and ec rejects numbers too large for int.
        if (first != last && ec == std::errc() && ptr == last)
            ids.push_back(value);
        start = comma + 1;
    }
    return ids;
}

// Can be run again, since the map is rebuilt from the table. The preference keys are read last,
// when the BALL category is sure to exist; repeating that on a later start adds nothing, because
// Unlock skips owned ids.
void DataDress::initData() {
    dresses.clear();
    {
        SqliteStatement rows = DBController::connection().prepare("SELECT type, ids FROM t_dress");
        while (rows.step()) {
            const auto type = static_cast<DressType>(rows.getInt(0));
            dresses[type] = DataDressItem{type, idsFromText(rows.getText(1))};
        }
    }
    // Unlock changes an item's list but never adds a map entry, so calling it during this loop is
    // valid.
    for (auto& [type, item] : dresses)
        if (!contains(item.ids, DEFAULT_ID))
            Unlock(type, DEFAULT_ID);
    for (const DressType type : ALL_TYPES) {
        if (dresses.count(type))
            continue;
        DBController::connection()
            .prepare("INSERT INTO t_dress (type, ids) VALUES (?, ?)")
            .bind(1, static_cast<int>(type))
            .bind(2, std::to_string(DEFAULT_ID))
            .run();
        // The item starts empty so that Unlock does not return early; it then adds id 1 in memory
        // and rewrites the row with the same "1".
        dresses[type] = DataDressItem{type, {}};
        Unlock(type, DEFAULT_ID);
    }
    // Ball skins bought by older installs were kept as preference keys.
    if (ZavGameConfig::instance)
        for (const BallConfig& ball : ZavGameConfig::instance->BallsConfig())
            if (engine::Preferences::getInt("Ball_" + std::to_string(ball.id), 0) > 0)
                Unlock(DressType::BALL, ball.id);
}

bool DataDress::HasBall(int cfgId) const {
    const auto it = dresses.find(DressType::BALL);
    return it != dresses.end() && contains(it->second.ids, cfgId);
}

void DataDress::Unlock(DressType type, int cfgId) {
    const auto it = dresses.find(type);
    if (it == dresses.end() || contains(it->second.ids, cfgId))
        return;
    // Works on a copy and stores it in the map only after the update, so if the write throws, the
    // map still matches the row.
    std::vector<int> ids = it->second.ids;
    ids.push_back(cfgId);
    DBController::connection()
        .prepare("UPDATE t_dress SET ids = ? WHERE type = ?")
        .bind(1, idsToText(ids))
        .bind(2, static_cast<int>(type))
        .run();
    it->second.ids = std::move(ids);
}

std::string DataDress::ToJsonStr() const {
    std::string json = "{";
    for (const DressType type : ALL_TYPES) {
        const auto it = dresses.find(type);
        if (it == dresses.end())
            continue;
        // A size above 1 means a member already follows the opening brace, so a comma is needed.
        if (json.size() > 1)
            json += ",";
        json += '"';
        json += std::to_string(static_cast<int>(type));
        json += "\":[";
        json += idsToText(it->second.ids);
        json += ']';
    }
    return json + "}";
}

}  // namespace quarzo
