// The shared scenario starts the real game where a test asks: a player further on sees that
// progress from the first frame of the main screen.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/flow/MainUI.h"
#include "game/screens/MainPanel.h"
#include "tests/support/GameScenario.h"

namespace gs::test {
namespace {

TEST(GameScenario, StartsAPlayerAtTheLevelAndSaveAsked) {
  GameScenario game;
  game.Seed(3).Level(50).Save(key::kMoney, "500");
  ASSERT_TRUE(game.Start());
  const BattleTable& table = *BattleTable::mInstance;
  EXPECT_EQ(table.mLevel, 50);
  EXPECT_EQ(table.mChapterLevel, 50);
  EXPECT_TRUE(table.IsBossBattle()) << "level 50 of chapter 1 is a boss level";
  // The coins saved, plus the bonus every start pays.
  EXPECT_EQ(account::GetString(key::kMoney), "10500");
  EXPECT_EQ(game.ui().mMainPanel->mMoneyText->text(), "10500");
  const std::string board = account::GetString(key::kRobotTeamGrid);
  EXPECT_NE(board.find("101:104,"), std::string::npos) << "the rest is a new account: " << board;
}

}  // namespace
}  // namespace gs::test
