// A run stopped at any moment (a kill, a dead battery) and started again from what it left on
// disk: the chapter follows the level, and a kept boss reward is neither lost nor blocks the
// main screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "game/battle/RobotTeam.h"
#include "game/core/BattleTable.h"
#include "game/core/DataManager.h"
#include "game/rewards/PendingBossTeam.h"
#include "game/roster/RobotGrid.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/CoursePanel.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/MainPanel.h"
#include "game/screens/WeekPanel.h"
#include "tests/game/flow/LoopTestSupport.h"

namespace gs::test {
namespace {

std::string Saved(const std::string& name) {
  return GameScenario::Saved("Account." + name).value_or("<absent>");
}

// The account a first run leaves after `edit` changed it and saved, copied as a quit leaves it.
template <class Edit>
std::unique_ptr<TempDir> LeftOnDisk(Edit edit) {
  auto disk = std::make_unique<TempDir>();
  auto first = std::make_unique<LoopWorld>(1);
  if (!first->ready()) return nullptr;
  edit();
  account::Save();
  std::filesystem::copy(first->world().dataDir(), disk->path(), std::filesystem::copy_options::recursive);
  return disk;
}

struct ChapterCase {
  const char* name;
  int level;
  const char* chapter;  // as the stopped run left it
  int chapter_level;
  const char* advanced;  // Account.ChapterAdvanced, nullptr when the save predates it
  const char* want;      // chapter after the next start
};

void PrintTo(const ChapterCase& c, std::ostream* os) { *os << c.name; }

class ChapterAfterRestart : public ::testing::TestWithParam<ChapterCase> {};

TEST_P(ChapterAfterRestart, FollowsTheLevel) {
  const ChapterCase& c = GetParam();
  auto disk = LeftOnDisk([&] {
    account::SetInt("Account.Level", c.level);
    account::Set("Account.CurrentChapter", c.chapter);
    for (int i = 1; i <= 5; ++i) account::SetInt("Account.Chapter0" + std::to_string(i) + "Level", 1);
    account::SetInt(std::string("Account.Chapter") + c.chapter + "Level", c.chapter_level);
    if (c.advanced)
      account::Set("Account.ChapterAdvanced", c.advanced);
    else
      account::Remove("Account.ChapterAdvanced");
  });
  ASSERT_NE(disk, nullptr);
  LoopWorld second(2, disk->path());
  ASSERT_TRUE(second.ready());
  EXPECT_EQ(BattleTable::mInstance->mChapter, c.want);
  EXPECT_EQ(Saved("CurrentChapter"), c.want);
  EXPECT_EQ(account::GetInt("Account.Level", 0), c.level);  // the level itself never moves
}

INSTANTIATE_TEST_SUITE_P(Saves, ChapterAfterRestart,
                         ::testing::Values(
                             // Quit on the win panel of level 80: the win was saved, its rebuild never ran.
                             ChapterCase{"QuitOnTheWinOfLevel80", 81, "01", 81, "0", "02"},
                             ChapterCase{"QuitOnTheWinOfLevel320", 321, "04", 81, "3", "05"},
                             // Saves already stuck by that quit, from before the mark existed.
                             ChapterCase{"StuckInChapterOne", 82, "01", 82, nullptr, "02"},
                             ChapterCase{"StuckInChapterFourFarBeyond", 5316, "04", 5076, nullptr, "05"},
                             // Chapters the player picked on the chapter map stay picked.
                             ChapterCase{"PickedBackAfterTheMark", 200, "01", 95, "2", "01"},
                             ChapterCase{"PickedBackBeforeTheMark", 200, "01", 95, nullptr, "01"},
                             ChapterCase{"InPlace", 100, "02", 20, nullptr, "02"}),
                         [](const ::testing::TestParamInfo<ChapterCase>& info) {
                           return std::string(info.param.name);
                         });

// A boss reward kept while every cell holds a higher team: the main screen comes back, the
// reward stays kept across saves and restarts, and it is handed out once a cell is free.
TEST(KeptBossTeam, OnAFullBoardWaitsForAFreeCell) {
  std::string cells, board;
  auto disk = LeftOnDisk([&] {
    for (const auto& ref : RobotGridManager::mInstance->mGridList)
      if (RobotGrid* g = ref.Get()) {
        cells += (cells.empty() ? "" : ",") + std::to_string(g->mGridID);
        board += "107:" + std::to_string(g->mGridID) + ",";
      }
    account::Set("Account.UnLockGrid", cells);
    account::Set("Account.RobotTeamGrid", board);
    account::SetInt(pending_boss_team::kKey, 302);
    account::Set("Account.CourceShow", "1");
  });
  ASSERT_NE(disk, nullptr);
  ASSERT_FALSE(cells.empty());

  LoopWorld second(3, disk->path());
  ASSERT_TRUE(second.ready());
  MainUI& ui = second.ui();
  ASSERT_TRUE(RobotGridManager::mInstance->IsGridFull());
  EXPECT_TRUE(ui.mMainPanel->gameObject()->activeSelf());
  EXPECT_FALSE(ui.mGetTeamPanel->isShowing());
  EXPECT_EQ(Saved("BossWinTeam"), "302");
  account::Save();  // any later save keeps it too
  EXPECT_EQ(Saved("BossWinTeam"), "302");

  // The player makes room; the way back from the next battle hands the team out.
  const size_t first_entry = board.find(',') + 1;
  account::Set("Account.RobotTeamGrid", board.substr(first_entry));
  account::Save();
  ui.NextBattle(-1);
  second.world().Frames(1);
  ASSERT_TRUE(second.RunUntil([&] { return !ui.IsNextBattleRunning(); }, 5));
  ASSERT_TRUE(ui.mGetTeamPanel->isShowing());
  EXPECT_TRUE(second.ClaimCard());
  EXPECT_TRUE(ui.mMainPanel->gameObject()->activeSelf());
  EXPECT_NE(Saved("RobotTeamGrid").find("302:"), std::string::npos);
  EXPECT_EQ(Saved("BossWinTeam"), "<absent>");
}

}  // namespace
}  // namespace gs::test
