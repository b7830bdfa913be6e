// The boss win panel's team roller: the row by boss index, the weights of the first roll and of
// the reroll, and the way from the boss win through the next battle to the claimed team.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeam.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/rewards/BattleWinBossPanel.h"
#include "game/rewards/BossRoller.h"
#include "game/rewards/PendingBossTeam.h"
#include "game/services/AdManager.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace gs::test {
namespace {

struct PickCase {
  std::vector<int> weights;
  int always;  // the index every pick gives
};

class WeightedPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(WeightedPick, DegenerateWeightsGiveOneEntry) {
  TestWorld world(5);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(BossRoller::WeightedPick(GetParam().weights), GetParam().always);
}

INSTANTIATE_TEST_SUITE_P(Weights, WeightedPick,
                         ::testing::Values(PickCase{{0, 0, 0}, 0}, PickCase{{}, 0}, PickCase{{100, 0, 0}, 0},
                                           PickCase{{0, 0, 7}, 2}, PickCase{{-5, 10}, 1}));

TEST(BossRollerRow, ByBossIndexWithTheLastServingBeyond) {
  std::vector<BossRollerConfig> rows(3);
  for (int i = 0; i < 3; ++i) rows[static_cast<size_t>(i)].mTypeSetInt = {i};
  const std::array<std::pair<int, int>, 5> cases{{{0, 0}, {1, 0}, {2, 1}, {3, 2}, {9, 2}}};
  for (const auto& [index, row] : cases)
    EXPECT_EQ(BossRoller::ChooseConfig(rows, index)->mTypeSetInt.front(), row) << index;
  EXPECT_EQ(BossRoller::ChooseConfig({}, 1), nullptr);
}

// A shipped row (the fourth boss of a chapter): stars 3, 4, 5 weighted 60/32/8 on the first roll
// and 30/50/20 on the reroll; kinds weighted 10..18 of 100.
TEST(BossRollerDraw, FirstRollAndRerollFollowTheirWeights) {
  EconomyWorld w(11);
  ASSERT_TRUE(w.ready());
  ConfigManager& cfg = *ConfigManager::mInstance;
  cfg.mCurrentBossIndex = 5;
  const BossRollerConfig& row = cfg.mBossRollerConfigList.at(4);
  ASSERT_EQ(row.mStarSetInt, (std::vector<int>{3, 4, 5}));
  BossRoller* roller = eng::GameObject::Create("Roller")->AddComponent<BossRoller>();  // no animation
  constexpr int kRolls = 3000;
  std::array<int, 8> first{}, reroll{}, kinds{};
  for (int i = 0; i < kRolls; ++i) {
    roller->ResetRolls();
    roller->StartRoll();
    ASSERT_EQ(roller->mRollTime, 1);
    ++first[static_cast<size_t>(roller->mStarResult)];
    ++kinds[static_cast<size_t>(roller->mResultRobot)];
    roller->StartRoll();
    ASSERT_EQ(roller->mRollTime, 2);
    ++reroll[static_cast<size_t>(roller->mStarResult)];
  }
  const auto share = [](int n) { return static_cast<double>(n) / kRolls; };
  EXPECT_NEAR(share(first[3]), 0.60, 0.04);
  EXPECT_NEAR(share(first[5]), 0.08, 0.03);
  EXPECT_NEAR(share(reroll[3]), 0.30, 0.04);
  EXPECT_NEAR(share(reroll[4]), 0.50, 0.04);
  EXPECT_NEAR(share(kinds[1]), 0.10, 0.03);
  EXPECT_NEAR(share(kinds[7]), 0.18, 0.03);
  EXPECT_EQ(first[1] + first[2] + first[6] + first[7], 0);
}

// Level 50, the first boss level with the roller, built as the next battle, its roller row
// replaced by `row`; false when the world is not there or the level is no boss level.
bool AtRollerBoss(EconomyWorld& w, const BossRollerConfig& row) {
  if (!w.ready()) return false;
  account::SetInt("Account.Level", 50);
  account::SetInt("Account.Chapter01Level", 50);
  account::Set("Account.UnLockTeam", "101,201,301,401,501,601,701");  // no unlock chart on the way
  if (!w.Rebuild() || !BattleTable::mInstance->IsBossBattle()) return false;
  ConfigManager& cfg = *ConfigManager::mInstance;
  const size_t index = static_cast<size_t>(cfg.mCurrentBossIndex - 1);
  if (index >= cfg.mBossRollerConfigList.size()) return false;
  cfg.mBossRollerConfigList[index] = row;
  return true;
}

struct BossWin : ::testing::Test {
  EconomyWorld w{2};
  BattleWinBossPanel& panel() { return *w.ui().mBattleWinBossPanel; }
  bool NextShown() { return panel().mButtonNext->activeInHierarchy(); }
  bool OfferShown() { return panel().mButtonVideo->activeInHierarchy(); }
};

TEST_F(BossWin, RollRerollNextBattleAndClaim) {
  BossRollerConfig row;
  row.mTypeSetInt = {2, 3};
  row.mTypeRateInt = {0, 5};
  row.mStarSetInt = {2, 3, 4};
  row.mFirstRateInt = {100, 0, 0};
  row.mRerollRateInt = {0, 0, 100};
  ASSERT_TRUE(AtRollerBoss(w, row));
  const int coins = w.Coins();

  w.ui().BattleFinish(true, false);  // what the battle controller reports after the last kill
  ASSERT_TRUE(panel().isShowing());
  EXPECT_FALSE(NextShown());
  // While the wheels turn their middle slots show kinds by name, changing as they go.
  BossRoller& roller = *panel().mBossRoller;
  std::set<std::string> names;
  ASSERT_TRUE(w.RunUntil(
      [&] {
        if (roller.phase() == BossRoller::Phase::Rolling)
          names.insert(roller.mImage1List[0]->GetComponentInChildren<eng::Text>(true)->text());
        return NextShown();
      },
      4));
  EXPECT_GE(names.size(), 2u);
  EXPECT_EQ(names.count(""), 0u);
  EXPECT_EQ(roller.mRollTime, 1);
  EXPECT_EQ(roller.mResultRobot, 3);
  EXPECT_EQ(roller.mStarResult, 2);
  EXPECT_TRUE(OfferShown());
  EXPECT_EQ(account::GetInt("Account.Level", 0), 51);
  EXPECT_EQ(w.Coins(), coins);  // a boss pays no coins

  panel().OnClickVideo();
  AdManager::mInstance->videoPlaySuccess();
  EXPECT_FALSE(NextShown());
  ASSERT_TRUE(w.RunUntil([&] { return NextShown(); }, 4));
  EXPECT_EQ(roller.mRollTime, 2);
  EXPECT_EQ(roller.mStarResult, 4);
  EXPECT_FALSE(OfferShown());  // one reroll only
  panel().OnClickVideo();
  EXPECT_EQ(roller.mRollTime, 2);

  // Next previews the team on the card, without buttons, then goes back to the main screen.
  ASSERT_TRUE(w.Tap(panel().mButtonNext.Get()));
  EXPECT_FALSE(panel().isShowing());
  ASSERT_TRUE(w.card().isShowing());
  EXPECT_EQ(w.ui().mBossWinTeam, 304);
  EXPECT_EQ(w.card().mTeamLevelText->text(), "LEVLE 4");
  EXPECT_FALSE(w.card().mClaimButton->activeSelf());
  EXPECT_FALSE(w.card().mReRollButton->activeSelf());
  ASSERT_TRUE(w.RunUntil([&] { return w.ui().IsNextBattleRunning(); }, 2));
  ASSERT_TRUE(w.RunUntil([&] { return !w.ui().IsNextBattleRunning(); }, 4));
  EXPECT_EQ(BattleTable::mInstance->mLevel, 51);

  // Back on the main screen the team stands on the board, hidden, and the claim is offered.
  EXPECT_EQ(w.ui().mBossWinTeam, -1);
  RobotTeam* team = w.card().mGetTeam.Get();
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(team->mTeamID, 304);
  EXPECT_FALSE(team->gameObject()->activeSelf());
  ASSERT_TRUE(w.ClaimCard());
  EXPECT_TRUE(team->gameObject()->activeSelf());
  const std::string entry = "304:" + std::to_string(w.grid().FindGridOf(team)->mGridID) + ",";
  EXPECT_NE(w.Saved("Account.RobotTeamGrid").find(entry), std::string::npos);
  EXPECT_EQ(w.Saved(pending_boss_team::kKey), "<absent>");
  EXPECT_EQ(w.Coins(), coins);
}

// The win is recorded when the boss panel opens; a player who leaves once the roll has shown the
// team (here before Next) finds it on the next start: placed on the board, its claim offered, and
// handed out once only.
TEST(BossWinQuit, TheShownTeamComesWithTheNextStart) {
  auto first = std::make_unique<EconomyWorld>(2);
  BossRollerConfig row;  // always team 302
  row.mTypeSetInt = {3};
  row.mTypeRateInt = {1};
  row.mStarSetInt = {2};
  row.mFirstRateInt = {1};
  row.mRerollRateInt = {1};
  ASSERT_TRUE(AtRollerBoss(*first, row));
  BattleWinBossPanel& panel = *first->ui().mBattleWinBossPanel;
  first->ui().BattleFinish(true, false);
  ASSERT_TRUE(first->RunUntil([&] { return panel.mButtonNext->activeInHierarchy(); }, 4));
  EXPECT_EQ(EconomyWorld::Saved("Account.Level"), "51");
  EXPECT_EQ(EconomyWorld::Saved(pending_boss_team::kKey), "302");

  TempDir disk;  // what a quit leaves behind
  std::filesystem::copy(first->world().dataDir(), disk.path(), std::filesystem::copy_options::recursive);
  first.reset();

  EconomyWorld second(3, disk.path());  // its start-up claims the card it finds shown
  ASSERT_TRUE(second.ready());
  const std::string board = EconomyWorld::Saved("Account.RobotTeamGrid");
  size_t count = 0;
  for (size_t at = board.find("302:"); at != std::string::npos; at = board.find("302:", at + 1)) ++count;
  EXPECT_EQ(count, 1u) << board;
  EXPECT_EQ(EconomyWorld::Saved(pending_boss_team::kKey), "<absent>");
}

}  // namespace
}  // namespace gs::test
