// Panels open one at a time, in the order they were asked for, and the back key (Escape) closes
// the top one; on the bare main screen it sends the game to the background.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputInjector.h"
#include "engine/platform/AppWindow.h"
#include "game/battle/BattleManager.h"
#include "game/core/BattleTable.h"
#include "game/core/StringManager.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/LevelUpSix.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/MainPanel.h"
#include "game/screens/RateGamePanel.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/WeekPanel.h"
#include "tests/game/flow/LoopTestSupport.h"

namespace gs::test {
namespace {

template <class T>
bool Up(const eng::Ref<T>& panel) {
  return panel && panel->gameObject()->activeInHierarchy();
}

// The panels up now, by name.
std::vector<std::string> UpNow(MainUI& ui) {
  std::vector<std::string> up;
  if (Up(ui.mGetTeamPanel)) up.push_back("card");
  if (Up(ui.mCoursePanel)) up.push_back("tutorial");
  if (Up(ui.mDailyPanel)) up.push_back("daily");
  if (Up(ui.mWeekPanel)) up.push_back("week");
  if (Up(ui.mRateGamePanel)) up.push_back("rate");
  if (Up(ui.mBattleWinPanel)) up.push_back("win");
  if (Up(ui.mSettingPanel)) up.push_back("settings");
  if (Up(ui.mShopPanel)) up.push_back("shop");
  if (Up(ui.mUnlockTeamPanel)) up.push_back("chart");
  if (Up(ui.mLevelUpSix)) up.push_back("upgrade");
  return up;
}

using Names = std::vector<std::string>;

struct PanelQueue : ::testing::Test {
  LoopWorld w;
  MainUI& ui() { return w.ui(); }
  int backgrounds = 0;
  void SetUp() override {
    ASSERT_TRUE(w.ready());
    backgrounds = eng::AppWindow::BackgroundRequests();
  }
  // Escape, then a second for the panel to go and the next one in line to open.
  void Back() {
    eng::InputInjector::Key(eng::Key::Escape);
    w.world().Seconds(1);
  }
};

TEST_F(PanelQueue, TheFirstStartOpensCardTutorialAndDailyRewardOneAfterAnother) {
  EXPECT_EQ(UpNow(ui()), Names{"card"});
  // A new day while the card is up: the daily reward waits its turn.
  account::Set("Account.ClaimTime", "20000101");
  ui().CheckDailyClaim();
  w.world().Frames(2);
  EXPECT_EQ(UpNow(ui()), Names{"card"});
  const int coins = account::GetInt("Account.Money", 0);
  const std::string grid = account::GetString("Account.RobotTeamGrid");
  Back();  // claims the card: the six-star team stays on the board
  EXPECT_EQ(UpNow(ui()), Names{"tutorial"});
  EXPECT_EQ(account::GetString("Account.RobotTeamGrid"), grid);
  Back();
  EXPECT_EQ(UpNow(ui()), Names{"daily"});
  Back();  // claims the daily reward: its team's card comes next
  EXPECT_EQ(UpNow(ui()), Names{"card"});
  Back();
  EXPECT_EQ(UpNow(ui()), Names{});
  EXPECT_EQ(account::GetInt("Account.Money", 0), coins + 10000);
  EXPECT_EQ(account::GetString("Account.ClaimTime"), StringManager::getDateDayString());
  EXPECT_EQ(eng::AppWindow::BackgroundRequests(), backgrounds);
  // Nothing left to close: the game steps aside and keeps running.
  Back();
  EXPECT_EQ(eng::AppWindow::BackgroundRequests(), backgrounds + 1);
  EXPECT_FALSE(w.engine().quitRequested());
}

TEST_F(PanelQueue, TheRatingCardWaitsUntilTheVictoryCardAndTheFadeAreGone) {
  ASSERT_TRUE(w.ClaimCard());
  w.PutTutorialAway();
  account::Set("Account.ClaimTime", StringManager::getDateDayString());
  w.world().Frames(1);
  ASSERT_EQ(UpNow(ui()), Names{});
  BattleTable::mInstance->mLevel = 8;
  ui().BattleFinish(true, false);
  BattleWinPanel& win = *ui().mBattleWinPanel;
  bool stacked = false;
  const auto watch = [&] {
    stacked = stacked || UpNow(ui()).size() > 1;
    return false;
  };
  ASSERT_TRUE(w.RunUntil([&] { return watch() || win.state() == BattleResultPanel::State::RollDone; }, 20));
  EXPECT_EQ(UpNow(ui()), Names{"win"});
  EXPECT_EQ(ui().pendingPanels(), 1u);
  ASSERT_TRUE(w.Tap(win.mButtonNext.Get()));
  ASSERT_TRUE(w.RunUntil([&] { return watch() || Up(ui().mRateGamePanel); }, 5));
  EXPECT_FALSE(ui().IsNextBattleRunning());
  EXPECT_EQ(UpNow(ui()), Names{"rate"});
  EXPECT_FALSE(stacked);
}

struct BackCase {
  const char* name;
  std::function<void(MainUI&)> open;
};

TEST_F(PanelQueue, EscapeClosesWhicheverPanelIsUp) {
  ASSERT_TRUE(w.ClaimCard());
  w.PutTutorialAway();
  account::Set("Account.ClaimTime", StringManager::getDateDayString());
  w.world().Frames(1);
  const BackCase cases[] = {
      {"settings", [](MainUI& ui) { ui.mSettingPanel->ShowPanel(); }},
      {"shop", [](MainUI& ui) { ui.mShopPanel->ShowPanel(); }},
      {"week", [](MainUI& ui) { ui.mWeekPanel->ShowPanel(); }},
      {"upgrade", [](MainUI& ui) { ui.mLevelUpSix->ShowPanel(); }},
      {"chart", [](MainUI& ui) { ui.mUnlockTeamPanel->UnlockTeam(201); }},
      {"rate", [](MainUI& ui) { ui.mRateGamePanel->Open(); }},
  };
  for (const BackCase& c : cases) {
    c.open(ui());
    w.world().Seconds(1);
    ASSERT_EQ(UpNow(ui()), Names{c.name});
    Back();
    // The weekly reward's claim brings its card: claimed in turn.
    if (UpNow(ui()) == Names{"card"}) Back();
    EXPECT_EQ(UpNow(ui()), Names{}) << c.name;
  }
  EXPECT_EQ(eng::AppWindow::BackgroundRequests(), backgrounds);
}

TEST_F(PanelQueue, EscapeWaitsForTheRollAndLeavesABattleByItsBackButton) {
  ASSERT_TRUE(w.ClaimCard());
  w.PutTutorialAway();
  account::Set("Account.ClaimTime", StringManager::getDateDayString());
  w.world().Frames(1);
  ASSERT_TRUE(w.Tap(ui().mMainPanel->mStartButton.Get()));
  ASSERT_TRUE(w.RunUntil([] { return BattleManager::mInstance->mIsBattleStart; }, 3));
  Back();  // the back button of the battle: the battle is left, the main screen rebuilt
  EXPECT_TRUE(ui().IsNextBattleRunning() || ui().mMainPanel->gameObject()->activeInHierarchy());
  ASSERT_TRUE(w.RunUntil([this] { return !ui().IsNextBattleRunning(); }, 5));
  EXPECT_TRUE(ui().mMainPanel->gameObject()->activeInHierarchy());
  EXPECT_EQ(eng::AppWindow::BackgroundRequests(), backgrounds);

  // A victory card whose roll still turns keeps the key: nothing closes, nothing steps aside.
  ui().BattleFinish(true, false);
  BattleWinPanel& win = *ui().mBattleWinPanel;
  eng::InputInjector::Key(eng::Key::Escape);
  w.world().Frames(3);
  EXPECT_NE(win.state(), BattleResultPanel::State::RollDone);
  EXPECT_TRUE(Up(ui().mBattleWinPanel));
  ASSERT_TRUE(w.RunUntil([&] { return win.state() == BattleResultPanel::State::RollDone; }, 20));
  Back();  // now it is next
  EXPECT_FALSE(Up(ui().mBattleWinPanel));
  EXPECT_EQ(eng::AppWindow::BackgroundRequests(), backgrounds);
}

}  // namespace
}  // namespace gs::test
