/*
 * Keeps achievement progress in a map and writes each change to t_achieve at once, so the map and
 * the table carry the same numbers. initTables has to run before initData, which loads the stored
 * rows and adds a zero row for configured types that have none. Post and Claim then work only on
 * types already in the map; neither adds one. The configuration decides how a posted value counts,
 * so Post changes nothing while no configuration is loaded.
 */
#include "data/DataAchieve.h"

#include <string>
#include <vector>

#include "config/ZavGameConfig.h"
#include "data/DBController.h"

namespace quarzo {

namespace {

// Function-local static shared by getInstance and destroyInstance. References handed out earlier
// dangle once the instance is destroyed.
std::unique_ptr<DataAchieve>& slot() {
    static std::unique_ptr<DataAchieve> instance;
    return instance;
}

// The static empty list lets this return a reference even without a configuration; callers then
// simply loop zero times.
const std::vector<AchieveConfig>& configs() {
    static const std::vector<AchieveConfig> none;
    return ZavGameConfig::instance ? ZavGameConfig::instance->AchievesConfig() : none;
}

}  // namespace

DataAchieve& DataAchieve::getInstance() {
    if (!slot())
        slot() = std::make_unique<DataAchieve>();
    return *slot();
}

void DataAchieve::destroyInstance() {
    slot().reset();
}

bool DataAchieve::initTables() {
    DBController::connection().exec(
        "CREATE TABLE IF NOT EXISTS t_achieve (id INTEGER PRIMARY KEY, progress INT DEFAULT 0, "
        "claim_idx INT DEFAULT 0)");
    return true;
}

void DataAchieve::initData() {
    SqliteConnection& con = DBController::connection();
    {
        // The inner braces end this statement before the inserts below use the same connection.
        SqliteStatement rows = con.prepare("SELECT id, progress, claim_idx FROM t_achieve");
        while (rows.step()) {
            const auto type = static_cast<AchieveType>(rows.getInt(0));
            items[type] = DataAchieveItem{type, rows.getInt(1), rows.getInt(2)};
        }
    }
    for (const AchieveConfig& config : configs()) {
        // Stored progress is kept. The check also covers a type configured twice, whose second
        // insert would break the primary key.
        if (items.count(config.type))
            continue;
        con.prepare("INSERT INTO t_achieve (id, progress, claim_idx) VALUES (?, 0, 0)")
            .bind(1, static_cast<int>(config.type))
            .run();
        items[config.type] = DataAchieveItem{config.type, 0, 0};
    }
}

// Returns a copy, so a later Post or Claim does not show in it.
std::optional<DataAchieveItem> DataAchieve::getItem(AchieveType type) const {
    const auto it = items.find(type);
    if (it == items.end())
        return std::nullopt;
    return it->second;
}

void DataAchieve::Post(AchieveType type, int valOrDelta) {
    for (const AchieveConfig& config : configs()) {
        if (config.type != type)
            continue;
        const auto it = items.find(type);
        if (it == items.end())
            continue;
        DataAchieveItem& item = it->second;
        int progress = item.progress;
        // A continue inside this switch moves on to the next configuration record and so skips the
        // database write below.
        switch (config.countType) {
            // Keeps the highest value: with progress 10, posting 8 changes nothing and posting 12
            // stores 12.
            case AchieveCountType::BIG:
                if (item.progress >= valOrDelta)
                    continue;
                progress = valOrDelta;
                break;
            case AchieveCountType::SMALL:
                if (valOrDelta >= item.progress)
                    continue;
                progress = valOrDelta;
                break;
            // Adds the value as a delta: progress 5 and a posted 3 give 8.
            case AchieveCountType::SUM:
                progress = item.progress + valOrDelta;
                break;
            default:
                continue;
        }
        item.progress = progress;
        DBController::connection()
            .prepare("UPDATE t_achieve SET progress = ? WHERE id = ?")
            .bind(1, progress)
            .bind(2, static_cast<int>(type))
            .run();
    }
}

// With claimIdx 2, Claim(type, 2) stores 3 and returns true; repeating the same call returns
// false, so one tier cannot be claimed twice.
bool DataAchieve::Claim(AchieveType type, int idx) {
    const auto it = items.find(type);
    if (it == items.end() || it->second.claimIdx != idx)
        return false;
    it->second.claimIdx = idx + 1;
    DBController::connection()
        .prepare("UPDATE t_achieve SET claim_idx = ? WHERE id = ?")
        .bind(1, it->second.claimIdx)
        .bind(2, static_cast<int>(type))
        .run();
    return true;
}

}  // namespace quarzo
