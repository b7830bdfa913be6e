/*
 * Runs the start-up chain and checks what it leaves behind: the loaded scenes, the first battle's
 * data, the save on disk and the hidden loading overlay. One test stops partway to catch the
 * progress bar while loading is still going on. The launch counter is tested apart from the game,
 * with only a test world, stored preferences and a pinned clock.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/io/Prefs.h"
#include "engine/platform/Clock.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/core/DataManager.h"
#include "game/flow/LoadingPanel.h"
#include "game/flow/MainUI.h"
#include "game/flow/StartUp.h"
#include "tests/support/GameScenario.h"

using namespace gs;

namespace {
// Nothing is started in advance, so each test decides how far the game runs.
struct StartUpChain : ::testing::Test {
  gs::test::GameScenario game;
  bool RunToMainScreen() { return game.Start(); }
};
}  // namespace

TEST_F(StartUpChain, ReachesTheMainScreenWithTheFirstBattlePrepared) {
  ASSERT_TRUE(RunToMainScreen());
  EXPECT_NE(eng::SceneManager::GetSceneByName("MainUI"), nullptr);
  EXPECT_NE(eng::SceneManager::GetSceneByName("Stage_Battle"), nullptr);
  EXPECT_EQ(eng::SceneManager::GetSceneByName("LoadGame"), nullptr);
  // The main screen and the battle stage are loaded side by side, and the stage has to be the
  // active scene of the two.
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Stage_Battle");
  ASSERT_NE(ConfigManager::mInstance, nullptr);
  EXPECT_FALSE(ConfigManager::mInstance->mLoadError.has_value());
  ASSERT_NE(BattleTable::mInstance, nullptr);
  EXPECT_EQ(BattleTable::mInstance->mChapter, "01");
  EXPECT_EQ(BattleTable::mInstance->mChapterLevel, 1);
  // Chapter levels count from 1 but the configuration list from 0, so the first battle takes its
  // names from entry 0.
  EXPECT_EQ(BattleTable::mInstance->mStageName, ConfigManager::mInstance->mLevelConfig.at(0).mStageName);
  EXPECT_EQ(BattleTable::mInstance->mEnemyName, ConfigManager::mInstance->mLevelConfig.at(0).mEnemyName);
  // The save store and the overlay outlive the loading scene; the new account is on disk.
  ASSERT_NE(DataManager::mInstance, nullptr);
  ASSERT_NE(LoadingPanel::mInstance, nullptr);
  EXPECT_FALSE(LoadingPanel::mInstance->gameObject()->activeSelf());
  EXPECT_TRUE(std::filesystem::exists(game.world().dataDir() / "Save" / "Account.dat"));
  // The starting team, and the weekly six-star team handed out at the first start.
  EXPECT_NE(account::GetString("Account.RobotTeamGrid").find("101:104,"), std::string::npos);
  EXPECT_EQ(account::GetString("Account.Chapter03Level"), "1");  // completed by the chapter check
}

TEST_F(StartUpChain, ProgressBarStopsAtNinetyNinePercent) {
  // Load is used instead of Start, which would run on to the main screen and leave the overlay
  // hidden. The bar must hold just short of full while work remains.
  game.Load();
  game.world().Frames(12);  // 0.099 s at speed 10 is well inside this
  ASSERT_NE(LoadingPanel::mInstance, nullptr);
  EXPECT_FLOAT_EQ(LoadingPanel::mInstance->mCurrentPercent, 0.99f);
  ASSERT_NE(LoadingPanel::mInstance->mProgressText.Get(), nullptr);
  EXPECT_EQ(LoadingPanel::mInstance->mProgressText->text(), "99%");
}

TEST(LaunchCount, CountsPerDayWithAnInjectedClock) {
  gs::test::TestWorld world;
  using namespace std::chrono;
  const auto day1 = *eng::Clock::ParseLocalMoment("20261222100000");
  eng::Clock::SetNowForTesting(day1);
  EXPECT_EQ(StartUp::CountLaunch(), 1);  // first launch ever: "Today" was empty
  EXPECT_EQ(eng::Prefs::GetString("Today"), "20261222");
  eng::Clock::SetNowForTesting(day1 + hours(13));  // 23:00 the same day
  EXPECT_EQ(StartUp::CountLaunch(), 2);
  // 10:00 plus 14 hours and 1 minute is 00:01 on the next day. Less than 24 hours have passed
  // since the first launch, so the count restarts because the date changed, not because of elapsed
  // time.
  eng::Clock::SetNowForTesting(day1 + hours(14) + minutes(1));  // just after midnight
  EXPECT_EQ(StartUp::CountLaunch(), 1);
  EXPECT_EQ(eng::Prefs::GetString("Today"), "20261223");
  EXPECT_EQ(eng::Prefs::GetInt("StartUp"), 1);
  // This test has no fixture to clean up after it, so it releases the pinned clock itself.
  eng::Clock::SetNowForTesting(std::nullopt);
}
