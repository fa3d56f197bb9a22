/*
 * Tests the store of owned cosmetic items, which keeps one row per category with the item ids as
 * comma-separated text. Starting the stores adds missing categories, repairs the lists and takes
 * over balls recorded in the preferences; unlocking appends to a list and writes it back. The
 * tests compare three views of the same data: the lists in memory, the text in the table and the
 * JSON.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "config/ZavGameConfig.h"
#include "data/DataDress.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"

namespace quarzo {
namespace {

using testing_store::StoreFixture;

class DataDressTest : public StoreFixture {
  protected:
    DataDress& dress() { return DataDress::getInstance(); }
    // Reads the table itself, past the store's memory, so a change that was not written is
    // noticed. The text for a missing row differs from that of an empty list.
    std::string storedIds(DressType type) {
        SqliteStatement q = con().prepare("SELECT ids FROM t_dress WHERE type = ?");
        q.bind(1, static_cast<int>(type));
        return q.step() ? q.getText(0) : "(none)";
    }
    // Opens on a database whose t_dress already holds these rows.
    void openWithRows(const std::vector<std::pair<int, std::string>>& rows) {
        open(false);
        // Creates the tables without starting the stores, so t_dress exists but has no default
        // rows that could collide with the inserted ones. The following close() and open() make
        // the stores load these rows as on a normal start.
        DBController::instance->initTables();
        for (const auto& [type, ids] : rows)
            con()
                .prepare("INSERT INTO t_dress (type, ids) VALUES (?, ?)")
                .bind(1, type)
                .bind(2, ids)
                .run();
        close();
        open();
    }
};

TEST_F(DataDressTest, FreshInstallOwnsItemOneOfEveryCategory) {
    open();
    EXPECT_EQ(count("t_dress"), 6);
    for (const DressType type : DataDress::ALL_TYPES)
        EXPECT_EQ(storedIds(type), "1");
    EXPECT_TRUE(dress().HasBall(1));
    EXPECT_FALSE(dress().HasBall(2));
    EXPECT_EQ(dress().ToJsonStr(), R"({"1":[1],"2":[1],"3":[1],"6":[1],"11":[1],"12":[1]})");
    reopen();
    EXPECT_EQ(count("t_dress"), 6) << "a second start inserts nothing";
}

TEST_F(DataDressTest, StoredListsDropUnreadablePartsAndGainItemOne) {
    // In the first list x is dropped and the missing item 1 is appended, so 3,x,5 becomes 3,5,1
    // and is written back. The second list already has item 1 and keeps its order.
    openWithRows({{1, "3,x,5"}, {2, "1,4"}, {7, "2"}});
    EXPECT_EQ(dress().getDresses().at(DressType::BALL).ids, (std::vector<int>{3, 5, 1}));
    EXPECT_EQ(storedIds(DressType::BALL), "3,5,1");
    EXPECT_EQ(storedIds(DressType::MACHINE), "1,4");
    EXPECT_EQ(storedIds(static_cast<DressType>(7)), "2,1") << "a foreign type is loaded too";
    EXPECT_EQ(dress().ToJsonStr(), R"({"1":[3,5,1],"2":[1,4],"3":[1],"6":[1],"11":[1],"12":[1]})")
        << "but not sent";
}

TEST_F(DataDressTest, UnlockAppendsOnceAndIgnoresUnknownCategories) {
    open();
    dress().Unlock(DressType::BALL, 4);
    dress().Unlock(DressType::BALL, 4);
    dress().UnlockBall(2);
    EXPECT_EQ(storedIds(DressType::BALL), "1,4,2");
    EXPECT_TRUE(dress().HasBall(4));
    // Type 5 is not one of the six categories, so nothing is unlocked and no row is added.
    dress().Unlock(static_cast<DressType>(5), 3);
    EXPECT_EQ(count("t_dress"), 6);
    EXPECT_EQ(dress().ToJsonStr().substr(0, 13), R"({"1":[1,4,2],)");
    reopen();
    EXPECT_EQ(dress().getDresses().at(DressType::BALL).ids, (std::vector<int>{1, 4, 2}));
}

TEST_F(DataDressTest, BallSkinsKeptByAnOlderInstallAreTakenOver) {
    engine::Preferences::setFile((dir / "old-preferences.json").string());
    engine::Preferences::setInt("Ball_7", 1);
    engine::Preferences::setInt("Ball_3", 0);
    engine::Preferences::setInt("Ball_999", 1);  // not a ball of this version
    open(false);
    // The configuration has to exist before initStores(), because the takeover accepts just the
    // balls that it lists. That is why Ball_999 is passed over although its value is 1, whereas
    // Ball_3 is passed over for its value of 0.
    engine::GameObject::create("Global").addComponent<ZavGameConfig>();
    ASSERT_NE(ZavGameConfig::instance, nullptr);
    ASSERT_GE(ZavGameConfig::instance->BallsConfig().size(), 7u);
    initStores();
    EXPECT_TRUE(dress().HasBall(7));
    EXPECT_FALSE(dress().HasBall(3));
    EXPECT_FALSE(dress().HasBall(999));
    EXPECT_EQ(storedIds(DressType::BALL), "1,7");
    // The preferences path is static state that outlives this test, so it must not go on pointing
    // into the test's own folder.
    engine::Preferences::setFile("");
}

TEST(DataDressIdsTest, IdListText) {
    EXPECT_EQ(DataDress::idsFromText("1,4,2"), (std::vector<int>{1, 4, 2}));
    EXPECT_EQ(DataDress::idsFromText(""), std::vector<int>{});
    EXPECT_EQ(DataDress::idsFromText(",,7,,"), std::vector<int>{7});
    // A part that is not a number is skipped, and so is one too large for an int; the readable
    // parts around them are kept in order.
    EXPECT_EQ(DataDress::idsFromText("3,x,5,99999999999"), (std::vector<int>{3, 5}));
    EXPECT_EQ(DataDress::idsToText({1, 4, 2}), "1,4,2");
}

}  // namespace
}  // namespace quarzo
