#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "data/DataAchieve.h"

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

    EXPECT_TRUE(achieve().Claim(AchieveType::TIME, 0));
    EXPECT_EQ(achieve().getItem(AchieveType::TIME)->claimIdx, 1);
    EXPECT_FALSE(achieve().Claim(AchieveType::TIME, 0));
    EXPECT_FALSE(achieve().Claim(AchieveType::TIME, 2));
    EXPECT_FALSE(achieve().Claim(AchieveType::DUNK, 0));
    EXPECT_EQ(con().queryInt64("SELECT claim_idx FROM t_achieve WHERE id = 21"), 1);
}

}  // namespace
}  // namespace quarzo
