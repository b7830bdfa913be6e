/*
 * Feeds small CSV texts through the converters into a ConfigManager and checks the rows, boss
 * figures, prices, chapter choice and dice that come out. The fixture puts a store, a battle table
 * and the manager on one object: the store supplies the account's progress, the manager picks the
 * level table for the current chapter, and the battle table receives the stage and enemy for the
 * next fight. Account values that affect loading must be set before Build, since the chapter is
 * chosen while the manager is created. Functions that choose at random are called many times and
 * checked against bounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigConverters.h"
#include "game/core/ConfigManager.h"
#include "game/core/DataManager.h"
#include "game/core/TableText.h"
#include "tests/support/TestWorld.h"

using namespace gs;

namespace {

// A thirty-line level table with bosses on lines 10, 20 and 30.
std::string ThirtyLevels() {
  std::string t;
  for (int i = 1; i <= 30; ++i) {
    t += std::to_string(i) + ",Stage_" + std::to_string(i) + ",Enemy_" + std::to_string(i) + ",1";
    if (i % 10 == 0) t += ",Boss_" + std::to_string(i / 10);
    t += "\n";
  }
  return t;
}

struct ConfigWorld : ::testing::Test {
  gs::test::TestWorld world;
  eng::GameObject* root = nullptr;
  DataManager* store = nullptr;
  ConfigManager* config = nullptr;
  BattleTable* table = nullptr;

  // Store and battle table come before the manager, which Build adds later and which reads the
  // account on creation.
  void SetUp() override {
    root = eng::GameObject::Create("config");
    store = root->AddComponent<DataManager>();
    table = root->AddComponent<BattleTable>();
  }
  // Builds the manager the way a scene does: converters first, then the manager with its list.
  void Build(const std::string& level_text, const std::string& chapter_text = "01,1,1,10\n02,1.5,1.5,12\n",
             const std::string& boss_text = "") {
    // The fields are filled inside the construction bracket, so the manager finds complete lists
    // when it loads. Tests read the tables straight after Build, without running a frame. A second
    // Build adds new components to the same root and points config at the newest manager.
    world.engine().BeginConstruction();
    auto* level = root->AddComponent<converter::LevelConfig>();
    level->mConfigFile = level_text;
    level->mConfigName = "level_01.csv";
    auto* level2 = root->AddComponent<converter::LevelConfig>();
    level2->mConfigFile = "1,S2_1,E2_1,0\n2,S2_2,E2_2,0\n";
    level2->mConfigName = "level_02.csv";
    auto* chapter = root->AddComponent<converter::ChapterConfig>();
    chapter->mConfigFile = chapter_text;
    auto* boss = root->AddComponent<converter::BossConfig>();
    boss->mConfigFile = boss_text;
    config = root->AddComponent<ConfigManager>();
    config->mCSVConverterList = {level, chapter, boss};
    // The position in this list is the chapter: index 0 serves "01" and index 1 serves "02". The
    // second table has only two rows, so the row count tells which chapter was loaded.
    config->mCSVLevelConfigList = {level, level2};
    world.engine().EndConstruction();
  }
  void Account(std::initializer_list<std::pair<const char*, const char*>> kv) {
    for (auto& [k, v] : kv) account::Set(std::string("Account.") + k, v);
  }
};

}  // namespace

TEST_F(ConfigWorld, LevelTableCountsBossesAndKeepsLineNumbers) {
  // The first line is cut off and replaced by an empty one, which keeps every later row on its old
  // line. Only 29 rows load, yet the last boss is still at 30, so that figure does not follow the
  // row count.
  Build("\n" + ThirtyLevels().substr(ThirtyLevels().find('\n') + 1) + "\n");  // line 1 blank, blank last line
  EXPECT_EQ(config->mLevelConfig.size(), 29u);
  EXPECT_EQ(config->mBossTotalNumber, 3);
  EXPECT_EQ(config->mBossLastStage, 30);
  // The second line has three fields and is dropped, since a row needs four. Without a boss the
  // total is 0 and the last boss stage reads 1.
  Build("1,a,b,2\n2,a,b\n");
  EXPECT_EQ(config->mLevelConfig.size(), 1u);
  EXPECT_EQ(config->mBossTotalNumber, 0);
  EXPECT_EQ(config->mBossLastStage, 1);
}

TEST_F(ConfigWorld, TextFieldsAreTrimmedAndCarriageReturnsTolerated) {
  // The carriage return sits after the last field, so without trimming it would become part of the
  // number 3 or of the boss name.
  Build("1, Grass_01 ,E_1 ,3\r\n2,Grass_02,E_2,4, Boss_A \r\n");
  ASSERT_EQ(config->mLevelConfig.size(), 2u);
  EXPECT_EQ(config->mLevelConfig[0].mStageName, "Grass_01");
  EXPECT_EQ(config->mLevelConfig[0].mColor, 3);
  EXPECT_EQ(config->mLevelConfig[1].mBossName, "Boss_A");
}

TEST_F(ConfigWorld, ChapterCommentsSkippedAndChapterOneLeavesConfigNone) {
  Account({{"CurrentChapter", "01"}, {"Level", "1"}});
  Build(ThirtyLevels(), "// id,hp,damage,gold\n01,1,1,10\n02, 1.5 ,2,12\n");
  ASSERT_EQ(config->mChapterConfig.size(), 2u);
  EXPECT_FLOAT_EQ(config->mChapterConfig[1].mHpPowerUp, 1.5f);
  // Chapter 01 has a row in the table, but the current chapter's settings stay empty for it; code
  // that reads them must allow for that.
  EXPECT_FALSE(config->mCurrentChapterConfig.has_value());
}

TEST_F(ConfigWorld, StoredChapterTwoIsSelectedAtCreation) {
  // The account is filled before Build because the stored chapter is read while the manager is
  // created. Gold 12 comes from the second row of the default chapter text.
  Account({{"CurrentChapter", "02"}, {"Level", "90"}, {"Chapter01Level", "80"}, {"Chapter02Level", "10"}});
  Build(ThirtyLevels());
  EXPECT_EQ(config->mLevelConfig.size(), 2u);  // chapter 2's table
  ASSERT_TRUE(config->mCurrentChapterConfig.has_value());
  EXPECT_EQ(config->mCurrentChapterConfig->mGold, 12);
}

TEST_F(ConfigWorld, BossRollerNeedsFiveQuotedLists) {
  // The quotes keep the commas inside a list from splitting it. boss1 has all five lists; boss2
  // has four and is left out.
  Build(ThirtyLevels(), "01,1,1,10\n",
        "boss1,\"1,2,3\",\"50,30,20\",\"2,3\",\"70,30\",\"40,60\"\n"
        "boss2,\"1,2\",\"50,50\",\"2,3\",\"70,30\"\n");
  ASSERT_EQ(config->mBossRollerConfigList.size(), 1u);
  const auto& b = config->mBossRollerConfigList[0];
  EXPECT_EQ(b.mTypeSetInt, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(b.mStarSet, "2,3");
  EXPECT_EQ(b.mRerollRateInt, (std::vector<int>{40, 60}));
}

TEST(ConfigTables, MalformedFieldNamesTableLineAndField) {
  gs::test::TestWorld world;
  auto* root = eng::GameObject::Create("c");
  root->AddComponent<DataManager>();
  world.engine().BeginConstruction();
  auto* unit = root->AddComponent<converter::RobotConfig>();
  unit->mConfigName = "tables/unit.csv";
  unit->mConfigFile = "101,a,b,100,20,1\n102,a,b,1O0,20,1\n";
  auto* cfg = root->AddComponent<ConfigManager>();
  cfg->mCSVConverterList = {unit};
  world.engine().EndConstruction();
  ASSERT_TRUE(cfg->mLoadError.has_value());
  EXPECT_EQ(*cfg->mLoadError, "tables/unit.csv:2: field 4 (health) is not a number: '1O0'");
}

TEST(ConfigTables, CommonTableReadsSixPositionalLines) {
  gs::test::TestWorld world;
  auto* root = eng::GameObject::Create("c");
  world.engine().BeginConstruction();
  auto* common = root->AddComponent<converter::CommonConfig>();
  common->mConfigFile = "2.5,4\n0.6,0.8,1,1.2,1.5\n3,6,10,15,20,30\n101,102\n401,402\n5,15,30,50\n";
  auto* cfg = root->AddComponent<ConfigManager>();
  cfg->mCSVConverterList = {common};
  world.engine().EndConstruction();
  EXPECT_FALSE(cfg->mLoadError);
  EXPECT_FLOAT_EQ(cfg->mUnitPerfectSpeed, 4);
  EXPECT_EQ(cfg->mUnitPowerFactor.size(), 5u);
  EXPECT_EQ(cfg->mUnitUnLockOrder, (std::vector<int>{101, 102, 401, 402}));
  EXPECT_EQ(cfg->mPerfectAngle.size(), 4u);
}

TEST_F(ConfigWorld, BossStageFiguresInsideAndBeyondTheTable) {
  Build(ThirtyLevels());
  struct Case {
    int chapter_level, stage, start, index;
  };
  // Levels fall into stretches of ten, and stage and start count from 0. Level 15 lies in 11 to
  // 20, which gives start 10 and stage 19; level 10 still closes the first stretch, with start 0
  // and stage 9. Levels 35 and 45 are past the last row, and the stretches simply go on.
  for (const Case& c :
       {Case{15, 19, 10, 3}, Case{10, 9, 0, 2}, Case{35, 39, 30, 3}, Case{45, 49, 40, 4}, Case{1, 9, 0, 2}}) {
    // The boss figures are worked out from the battle table's chapter level, so it has to be set
    // before the update.
    table->mChapterLevel = c.chapter_level;
    config->UpdateCurrentBossStageInfo();
    EXPECT_EQ(config->mCurrentBossStage, c.stage) << c.chapter_level;
    EXPECT_EQ(config->mCurrentBossStartStage, c.start) << c.chapter_level;
    EXPECT_EQ(config->mCurrentBossIndex, c.index) << c.chapter_level;
  }
}

TEST(Prices, TeamAndGridPricesFollowTheSinglePrecisionRules) {
  struct Team {
    int level, bought, stage_money;
    const char* chapter;
    int want;
  };
  // Worked by hand from the rules. From level 100 a price of 1 or more is the rule's own (even when
  // level 99 cost more); only a price of 0 or less takes the level-99 cost; below 100 it takes 1.
  for (const Team& c :
       {Team{1, 0, 100, "01", 82}, Team{1, 1, 100, "01", 159}, Team{60, 20, 200, "01", 770},
        Team{60, 20, 200, "02", 2696}, Team{51, 0, 100, "01", 60}, Team{100, 41, 200, "01", 7551},
        Team{150, 24, 1000, "01", 3504}, Team{120, 20, 1000, "01", 2212}, Team{100, 0, 200, "01", 120},
        Team{150, 0, 200, "02", 420}, Team{150, 0, 0, "01", 1}, Team{60, 5, 0, "01", 1}}) {
    // Two cases differ only in chapter: level 60 with 20 bought costs 770 in "01" and 2696 in
    // "02". Without stage money the price is still 1, both at level 60 and at level 150.
    EXPECT_EQ(ConfigManager::TeamPrice(c.level, c.bought, c.stage_money, c.chapter, false), c.want)
        << c.level << "/" << c.bought << "/" << c.chapter;
  }
  EXPECT_EQ(ConfigManager::TeamPrice(50, 0, 100, "01", true), 825);  // boss level 50: 0.75 × 1000 × 1.1
  struct Grid {
    int level, bought, stage_money, enemies;
    bool boss;
    int want;
  };
  // The last two cases differ only in the boss flag, which raises the price from 483 to 4113. The
  // second has neither stage money nor enemies and still costs 2310.
  for (const Grid& c : {Grid{1, 0, 100, 10, false, 210}, Grid{100, 0, 0, 0, false, 2310},
                        Grid{60, 2, 200, 20, false, 483}, Grid{60, 2, 200, 20, true, 4113}}) {
    EXPECT_EQ(ConfigManager::GridPrice(c.level, c.bought, c.stage_money, c.enemies, c.boss), c.want)
        << c.level;
  }
}

TEST_F(ConfigWorld, NewAccountPreparesChapterOneRowZero) {
  Account({{"Level", "1"}, {"CurrentChapter", "01"}, {"Chapter01Level", "1"}, {"Chapter02Level", "1"}});
  Build(ThirtyLevels());
  // Chapter and level are taken over from the account, and level 1 selects the first row, index 0.
  // The colour is that row's fourth field.
  table->PrepaireBattle();
  EXPECT_EQ(table->mChapter, "01");
  EXPECT_EQ(table->mChapterLevel, 1);
  EXPECT_EQ(table->mStageName, "Stage_1");
  EXPECT_EQ(table->mEnemyName, "Enemy_1");
  EXPECT_EQ(table->mEnemyColor, 1);
}

TEST_F(ConfigWorld, BeyondTheTableReusesLateStagesAndFormations) {
  Account({{"Level", "41"}, {"CurrentChapter", "01"}, {"Chapter01Level", "41"}, {"Chapter02Level", "1"}});
  Build(ThirtyLevels());
  // The boss figures are updated from the table before PrepaireBattle runs, so the level is set
  // here by hand as well as in the account.
  table->mChapterLevel = 41;
  config->UpdateCurrentBossStageInfo();  // boss stretch 31..40: 41 is ordinary
  // Beyond the table the stage, formation and colour vary from call to call, so the bounds are
  // tried 50 times.
  for (int i = 0; i < 50; ++i) {
    table->PrepaireBattle();
    // "Stage_" and "Enemy_" are both six characters long, so the rest is the row's number.
    const int stage = std::stoi(table->mStageName.substr(6));
    const int enemy = std::stoi(table->mEnemyName.substr(6));
    EXPECT_GE(stage, 11);
    EXPECT_LE(stage, 29);
    EXPECT_TRUE(enemy >= 26 && enemy <= 29) << enemy;  // last four ordinary rows
    EXPECT_GE(table->mEnemyColor, 0);
    EXPECT_LT(table->mEnemyColor, kEnemyColorCount);
  }
  // Account and table must agree on 40: PrepaireBattle works from the account, the boss figures
  // from the table.
  account::Set("Account.Chapter01Level", "40");
  table->mChapterLevel = 40;
  config->UpdateCurrentBossStageInfo();
  table->PrepaireBattle();  // boss level beyond the table
  // A boss level past the end takes the last boss row's stage, while its formation may come from
  // any of the three boss rows.
  EXPECT_EQ(table->mStageName, "Stage_30");
  EXPECT_TRUE(table->mEnemyName == "Enemy_10" || table->mEnemyName == "Enemy_20" ||
              table->mEnemyName == "Enemy_30")
      << table->mEnemyName;
}

TEST_F(ConfigWorld, WinsAndChapterChangesWriteTheAccount) {
  // The global level is the sum over the chapters: 80 in the first and 20 in the second make 100.
  Account({{"Level", "100"},
           {"CurrentChapter", "02"},
           {"Chapter01Level", "80"},
           {"Chapter02Level", "20"},
           {"Chapter03Level", "1"},
           {"Chapter04Level", "1"},
           {"Chapter05Level", "1"}});
  Build(ThirtyLevels());
  table->PrepaireBattle();
  table->RecordBattleWin();
  // A win adds one to the global level and to the current chapter only, so chapter 01 stays at 80.
  EXPECT_EQ(account::GetInt("Account.Level", 0), 101);
  EXPECT_EQ(account::GetInt("Account.Chapter02Level", 0), 21);
  EXPECT_EQ(account::GetInt("Account.Chapter01Level", 0), 80);
  // The argument counts from 0, so 0 means chapter "01". The change also swaps the level table,
  // from 2 rows back to 30.
  config->ChangeChapter(0);
  EXPECT_EQ(account::GetString("Account.CurrentChapter"), "01");
  EXPECT_EQ(account::GetInt("Account.Level", 0), 101);  // a chapter change keeps the global level
  EXPECT_EQ(config->mLevelConfig.size(), 30u);
  config->ChangeChapter(9);  // limited to the last chapter there is
  EXPECT_EQ(account::GetString("Account.CurrentChapter"), "02");
}

TEST_F(ConfigWorld, OldAccountsGetChapterData) {
  struct Case {
    int level;
    const char* chapter;
    int c1, c2, c3, c4, c5;
  };
  // The global level is dealt out at up to 80 per chapter, and chapters not reached get 1. 250
  // becomes 80, 80, 80 and 10, with the fifth at 1. The current chapter stops at "03" even when
  // later ones have levels.
  for (const Case& c :
       {Case{50, "01", 50, 1, 1, 1, 1}, Case{100, "02", 80, 20, 1, 1, 1}, Case{200, "03", 80, 80, 40, 1, 1},
        Case{250, "03", 80, 80, 80, 10, 1}, Case{400, "03", 80, 80, 80, 80, 80}}) {
    store->mData.clear();
    account::SetInt("Account.Level", c.level);
    Build(ThirtyLevels());  // records chapter 01 for an account without one
    DataItem* group = store->getDataItemDeep("Account");
    ASSERT_NE(group, nullptr);
    // Without this key the account lacks part of its chapter data, which CheckChapterData must
    // then fill in from the global level.
    store->getDataItemDeep("Account")->mItemList.remove_if(
        [](const DataItem& d) { return d.mKey == "Chapter03Level"; });
    config->CheckChapterData();
    EXPECT_EQ(account::GetString("Account.CurrentChapter"), c.chapter) << c.level;
    EXPECT_EQ(account::GetInt("Account.Chapter01Level", 0), c.c1) << c.level;
    EXPECT_EQ(account::GetInt("Account.Chapter02Level", 0), c.c2) << c.level;
    EXPECT_EQ(account::GetInt("Account.Chapter03Level", 0), c.c3) << c.level;
    EXPECT_EQ(account::GetInt("Account.Chapter04Level", 0), c.c4) << c.level;
    EXPECT_EQ(account::GetInt("Account.Chapter05Level", 0), c.c5) << c.level;
  }
}

TEST_F(ConfigWorld, RollerNeverRepeatsTooLongAtLowLevels) {
  Build(ThirtyLevels());
  table->mLevel = 10;
  int ones = 0, highs = 0;
  for (int i = 0; i < 300; ++i) {
    const int r = config->GetRollerNumber();
    ASSERT_TRUE(r >= 1 && r <= 3);
    // Each counter holds the length of the current run and falls to 0 when the other kind turns
    // up; 2 and 3 count as one kind. The rolls 1, 1, 3 leave ones at 0 and highs at 1. A fourth in
    // a row of either kind fails.
    ones = r == 1 ? ones + 1 : 0;
    highs = r == 1 ? 0 : highs + 1;
    ASSERT_LE(ones, 3);
    ASSERT_LE(highs, 3);
  }
}

TEST_F(ConfigWorld, LuckUpgradeStaysWithinTheMergeLimit) {
  Build(ThirtyLevels());
  table->mLevel = 30;
  // At level 30 the card comes back unchanged. At level 300 the same call must lift 701 by at
  // least two steps.
  EXPECT_EQ(config->GetLuckCrad(301), 301);
  table->mLevel = 300;
  for (int i = 0; i < 200; ++i) {
    const int id = config->GetLuckCrad(701);
    EXPECT_GE(id, 703);
    // The last two digits may not pass 7: 707 is allowed, 708 is not.
    EXPECT_LE(id % 100, 7);
  }
}
