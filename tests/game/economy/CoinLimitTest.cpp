// Coins at the top of their range: every reward saturates instead of wrapping round, also in the
// real start-up bonus and a battle's payout.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>

#include "game/core/BattleTable.h"
#include "game/core/DataManager.h"
#include "game/rewards/ScalerRoller.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace gs::test {
namespace {

struct CoinCase {
  const char* stored;
  int64_t amount;
  int want;
};

class AddCoins : public ::testing::TestWithParam<CoinCase> {};

TEST_P(AddCoins, StaysWithinZeroAndTheLargestInt) {
  TestWorld world;
  auto* store = eng::GameObject::Create("DataManager")->AddComponent<DataManager>();
  store->AddData("Account.Money", GetParam().stored, "");
  EXPECT_EQ(account::AddCoins(GetParam().amount), GetParam().want);
  EXPECT_EQ(account::GetString("Account.Money"), std::to_string(GetParam().want));
}

INSTANTIATE_TEST_SUITE_P(Limits, AddCoins,
                         ::testing::Values(CoinCase{"2147483000", 10000, INT_MAX},
                                           CoinCase{"2147483647", 1, INT_MAX},
                                           CoinCase{"2147483647", int64_t{1} << 40, INT_MAX},
                                           CoinCase{"100", 50, 150}, CoinCase{"100", -100, 0},
                                           CoinCase{"100", -101, 0}, CoinCase{"-2147474056", 10000, 0},
                                           CoinCase{"-5", 10, 5}, CoinCase{"0", INT64_MIN / 2, 0}));

// A save near the limit: the next start pays its 10000 bonus and a won battle pays its roll.
TEST(CoinLimit, StartBonusAndBattlePayoutSaturate) {
  TempDir disk;
  {
    EconomyWorld first(1);
    ASSERT_TRUE(first.ready());
    first.SetCoins(2147483000);
    account::Remove("Account.SubLevel6LastTime");  // the next start hands out its weekly card again
    account::Save();
    std::filesystem::copy(first.world().dataDir(), disk.path(), std::filesystem::copy_options::recursive);
  }
  EconomyWorld second(2, disk.path());
  ASSERT_TRUE(second.ready());
  EXPECT_EQ(second.Coins(), INT_MAX);
  EXPECT_EQ(EconomyWorld::Saved("Account.Money"), "2147483647");

  second.SetCoins(INT_MAX - 5);
  BattleTable::mInstance->mScore = 1000;
  ScalerRoller* roller = eng::GameObject::Create("Roller")->AddComponent<ScalerRoller>();
  roller->mNumber = 3;
  roller->StartRoll();
  roller->RollFinish();
  EXPECT_EQ(second.Coins(), INT_MAX);
}

}  // namespace
}  // namespace gs::test
