// The tables the game ships, loaded through the real start-up: what the game needs is there,
// and 400 wins walk through all five chapters.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "game/battle/BossBase.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/core/DataManager.h"
#include "game/flow/MainUI.h"
#include "tests/support/GameScenario.h"
#include "tests/support/TestWorld.h"

using namespace gs;

namespace {
struct ShippedTables : ::testing::Test {
  gs::test::GameScenario game;
  ConfigManager* cfg = nullptr;
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    cfg = ConfigManager::mInstance;
    ASSERT_NE(cfg, nullptr);
    ASSERT_FALSE(cfg->mLoadError.has_value()) << *cfg->mLoadError;
  }
};
}  // namespace

TEST_F(ShippedTables, HoldWhatTheGameNeeds) {
  EXPECT_EQ(cfg->mUnitPowerFactor.size(), 5u);
  EXPECT_GE(cfg->mPerfectAngle.size(), 4u);
  EXPECT_EQ(cfg->mUnitUnLockLevel.size(), 6u);  // kinds 2 to 7
  EXPECT_GE(cfg->mUnitGetPercent.size(), 7u);
  EXPECT_GT(cfg->mUnitSpeed, 0);
  std::set<std::string> chapters;
  for (const auto& c : cfg->mChapterConfig) chapters.insert(c.mID);
  EXPECT_EQ(chapters, (std::set<std::string>{"01", "02", "03", "04", "05"}));
  // Every team id a merge or reward can reach has unit figures.
  for (int kind = 1; kind <= 7; ++kind)
    for (int level = 1; level <= 7; ++level)
      EXPECT_NE(cfg->GetRobotConfig(kind * 100 + level), nullptr) << kind * 100 + level;
  for (int kind = 1; kind <= 7; ++kind) EXPECT_NE(cfg->GetSixConfig(kind * 100 + 5), nullptr) << kind;
  // One boss-roller row per boss the roller can be asked for in chapters 1 to 4 (index - 1).
  for (int c = 0; c < 4; ++c) {
    cfg->ChangeChapter(c);
    EXPECT_EQ(cfg->mLevelConfig.size(), 80u) << "chapter " << c + 1;
    EXPECT_EQ(cfg->mBossTotalNumber, 8) << "chapter " << c + 1;
    EXPECT_GE(static_cast<int>(cfg->mBossRollerConfigList.size()), cfg->mBossTotalNumber + 1);
    for (int i = 9; i < 80; i += 10) EXPECT_TRUE(cfg->mLevelConfig[i].IsBoss()) << i;
  }
}

TEST_F(ShippedTables, FourHundredWinsWalkThroughAllFiveChapters) {
  BattleTable* table = BattleTable::mInstance;
  ASSERT_NE(table, nullptr);
  std::vector<std::pair<int, std::string>> changes;
  std::string chapter = "01";
  for (int win = 0; win < 400; ++win) {
    table->PrepaireBattle();
    cfg->UpdateCurrentBossStageInfo();
    table->RecordBattleWin();
    cfg->ApplyChapterAdvance();
    table->PrepaireBattle();
    ASSERT_FALSE(table->mStageName.empty());
    ASSERT_FALSE(table->mEnemyName.empty()) << "level " << table->mLevel;
    if (table->mChapter != chapter) {
      chapter = table->mChapter;
      changes.emplace_back(table->mLevel, chapter);
    }
  }
  const std::vector<std::pair<int, std::string>> want{{81, "02"}, {161, "03"}, {241, "04"}, {321, "05"}};
  EXPECT_EQ(changes, want);
  EXPECT_EQ(account::GetInt("Account.Level", 0), 401);
  EXPECT_EQ(account::GetInt("Account.Chapter01Level", 0), 81);
  EXPECT_EQ(account::GetInt("Account.Chapter05Level", 0), 81);
  EXPECT_EQ(table->mChapterLevel, 81);  // chapter 5 goes on past its table
}

TEST_F(ShippedTables, AMigratedOldAccountPlaysTheChapterItWasGiven) {
  account::SetInt("Account.Level", 250);
  account::Set("Account.CurrentChapter", "01");
  account::SetInt("Account.Chapter01Level", 250);
  DataManager::mInstance->getDataItemDeep("Account")->mItemList.remove_if(
      [](const DataItem& d) { return d.mKey == "Chapter03Level"; });
  cfg->CheckChapterData();
  BattleTable& table = *BattleTable::mInstance;
  table.PrepaireBattle();
  EXPECT_EQ(table.mChapter, "03");
  EXPECT_EQ(table.mChapterLevel, 80);
  EXPECT_EQ(table.mEnemyName.rfind("C3_", 0), 0u) << table.mEnemyName;
  EXPECT_EQ(table.mStageName.rfind("Snow_", 0), 0u) << table.mStageName;
}

// A chapter switch to a level beyond the new chapter's table: whether it is a boss level is
// decided by the new chapter's figures, and a boss level is built with its boss.
struct SwitchCase {
  int chapter_01_level, chapter_02_level;
  bool boss;
};
class ChapterSwitchBeyondTheTable : public ShippedTables, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ChapterSwitchBeyondTheTable, BuildsTheBossItCountsOn) {
  const SwitchCase c = GetParam();
  account::SetInt("Account.Level", 300);
  account::Set("Account.CurrentChapter", "01");
  account::SetInt("Account.Chapter01Level", c.chapter_01_level);
  account::SetInt("Account.Chapter02Level", c.chapter_02_level);
  account::Save();
  MainUI::mInstance->mBossWinTeam = -1;
  MainUI::mInstance->NextBattle(-1);  // a battle of chapter 01 at its level first
  game.world().Frames(1);
  ASSERT_TRUE(game.engine().RunUntil([] { return !MainUI::mInstance->IsNextBattleRunning(); }, 150));
  MainUI::mInstance->NextBattle(1);
  game.world().Frames(1);
  ASSERT_TRUE(game.engine().RunUntil([] { return !MainUI::mInstance->IsNextBattleRunning(); }, 150));
  game.world().Frames(5);
  const BattleTable& table = *BattleTable::mInstance;
  EXPECT_EQ(table.mChapter, "02");
  EXPECT_EQ(table.mChapterLevel, c.chapter_02_level);
  EXPECT_EQ(table.IsBossBattle(), c.boss);
  bool enemy_boss = false;
  for (const auto& boss : RobotTeamManager::mInstance->mBossList)
    if (boss && boss->gameObject()->layer() == eng::Layers::NameToLayer("AI")) enemy_boss = true;
  EXPECT_EQ(enemy_boss, c.boss) << table.mEnemyName;
}

INSTANTIATE_TEST_SUITE_P(Levels, ChapterSwitchBeyondTheTable,
                         ::testing::Values(SwitchCase{85, 100, true}, SwitchCase{95, 90, true},
                                           SwitchCase{85, 95, false}));

// Enemy champions stand in chapter 1's ordinary formations. They show in the boss bar there, but
// the level stays an ordinary one; a boss level's bar holds its boss alone.
struct LevelCase {
  int level;
  bool boss;
  int enemy_bosses;  // AI-layer entries of the boss list once the battle is built; -1: at least one
};
class ChampionsAndBosses : public ShippedTables, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ChampionsAndBosses, OnlyTheLevelTableMakesABossLevel) {
  const LevelCase c = GetParam();
  account::SetInt("Account.Level", c.level);
  account::Set("Account.CurrentChapter", "01");
  account::SetInt("Account.Chapter01Level", c.level);
  account::Save();
  MainUI::mInstance->mBossWinTeam = -1;
  MainUI::mInstance->NextBattle(-1);
  game.world().Frames(1);
  ASSERT_TRUE(game.engine().RunUntil([] { return !MainUI::mInstance->IsNextBattleRunning(); }, 150));
  game.world().Frames(5);
  const BattleTable& table = *BattleTable::mInstance;
  EXPECT_EQ(table.IsBossBattle(), c.boss) << table.mEnemyName;
  int enemy_bosses = 0;
  for (const auto& boss : RobotTeamManager::mInstance->mBossList)
    if (boss && boss->gameObject()->layer() == eng::Layers::NameToLayer("AI")) ++enemy_bosses;
  if (c.enemy_bosses < 0) {
    EXPECT_GE(enemy_bosses, 1) << table.mEnemyName;
  } else {
    EXPECT_EQ(enemy_bosses, c.enemy_bosses) << table.mEnemyName;
  }
}

INSTANTIATE_TEST_SUITE_P(Chapter1, ChampionsAndBosses,
                         ::testing::Values(LevelCase{5, false, 0}, LevelCase{21, false, -1},
                                           LevelCase{47, false, -1}, LevelCase{10, true, 1},
                                           LevelCase{20, true, 1}, LevelCase{30, true, 1},
                                           LevelCase{40, true, 1}, LevelCase{50, true, 1},
                                           LevelCase{60, true, 1}, LevelCase{70, true, 1},
                                           LevelCase{80, true, 1}));
