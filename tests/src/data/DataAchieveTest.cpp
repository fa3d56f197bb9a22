/*
 * Tests the achievement store: loading its rows, adding rows for configured types, counting posted
 * values and claiming in order. The tests write rows by SQL, start the stores, act through the
 * singleton, and compare its answers with the table or with what another start reads back. Rows
 * have to be in the table before the stores start, because that is when they are loaded.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "config/ZavGameConfig.h"
#include "data/DataAchieve.h"
#include "engine/core/GameObject.h"

namespace quarzo {
namespace {

using testing_store::StoreFixture;

class DataAchieveTest : public StoreFixture {
  protected:
    DataAchieve& achieve() { return DataAchieve::getInstance(); }
};

TEST_F(DataAchieveTest, StoredRowsLoadAndClaimsGoInOrder) {
    open();
    con().exec("INSERT INTO t_achieve (id, progress, claim_idx) VALUES (21, 40, 0), (999, 3, 2)");
    reopen();
    ASSERT_TRUE(achieve().getItem(AchieveType::TIME).has_value());
    EXPECT_EQ(achieve().getItem(AchieveType::TIME)->progress, 40);
    EXPECT_EQ(achieve().getItems().size(), 2u) << "a type no longer configured is kept";
    EXPECT_FALSE(achieve().getItem(AchieveType::DUNK).has_value());

    // A claim has to name the index held in claimIdx. With 0 held, claiming 0 succeeds and moves
    // it to 1; then 0 is already taken and 2 would skip 1, so both are refused.
    EXPECT_TRUE(achieve().Claim(AchieveType::TIME, 0));
    EXPECT_EQ(achieve().getItem(AchieveType::TIME)->claimIdx, 1);
    EXPECT_FALSE(achieve().Claim(AchieveType::TIME, 0));
    EXPECT_FALSE(achieve().Claim(AchieveType::TIME, 2));
    EXPECT_FALSE(achieve().Claim(AchieveType::DUNK, 0));
    EXPECT_EQ(con().queryInt64("SELECT claim_idx FROM t_achieve WHERE id = 21"), 1);
}

// Progress counts by the configured count type; a stored row of a type no longer configured stays.
TEST_F(DataAchieveTest, PostedValuesCountByTheirCountType) {
    open(false);
    con().exec(
        "CREATE TABLE t_achieve (id INTEGER PRIMARY KEY, progress INT DEFAULT 0, "
        "claim_idx INT DEFAULT 0); INSERT INTO t_achieve VALUES (21, 40, 0), (22, 40, 1)");
    engine::GameObject::create("Global").addComponent<ZavGameConfig>();
    ASSERT_NE(ZavGameConfig::instance, nullptr);
    ZavGameConfig::instance->achievesConfig = {
        {AchieveType::TIME, "", AchieveCountType::BIG, {}},
        {AchieveType::TIME_TOTAL, "", AchieveCountType::SUM, {}},
        {AchieveType::DUNK, "", AchieveCountType::SMALL, {}},
        {AchieveType::ARCADE_TOTAL, "", AchieveCountType::SUM, {}},
        {AchieveType::ARCADE_TOTAL, "", AchieveCountType::SUM, {}},
    };
    initStores();
    // Types 21 and 22 have rows already, and DUNK and ARCADE_TOTAL gain one each; the repeated
    // ARCADE_TOTAL entry adds no further row.
    EXPECT_EQ(count("t_achieve"), 4) << "configured types without a row get one";
    EXPECT_EQ(achieve().getItem(AchieveType::TIME_TOTAL)->claimIdx, 1);
    struct Case {
        AchieveType type;
        int value;
        int progress;
    };
    // The cases build on each other. BIG keeps the larger value, so 40 survives 30 and gives way
    // to 50. SUM adds, 40 + 5 = 45, and ARCADE_TOTAL adds 3 for both of its entries. SMALL keeps
    // the lower value, so DUNK stays at 0 until -1 arrives.
    const Case cases[] = {
        {AchieveType::TIME, 30, 40}, {AchieveType::TIME, 50, 50}, {AchieveType::TIME_TOTAL, 5, 45},
        {AchieveType::DUNK, 5, 0},   {AchieveType::DUNK, -1, -1}, {AchieveType::ARCADE_TOTAL, 3, 6},
    };
    for (const Case& c : cases) {
        achieve().Post(c.type, c.value);
        EXPECT_EQ(achieve().getItem(c.type)->progress, c.progress) << static_cast<int>(c.type);
    }
    achieve().Post(AchieveType::LEVEL_PASS, 9);  // not configured: ignored
    EXPECT_FALSE(achieve().getItem(AchieveType::LEVEL_PASS).has_value());
    reopen();
    EXPECT_EQ(achieve().getItem(AchieveType::TIME)->progress, 50);
    EXPECT_EQ(achieve().getItem(AchieveType::ARCADE_TOTAL)->progress, 6);
    EXPECT_EQ(achieve().getItem(AchieveType::DUNK)->progress, -1);
}

}  // namespace
}  // namespace quarzo
