// The checks the game loop runs when the main screen comes back, and the result panel choice,
// on the real main screen after start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/core/DataManager.h"
#include "game/core/DeveloperMode.h"
#include "game/core/StringManager.h"
#include "game/rewards/BattleWinBossPanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/screens/CoursePanel.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/WeekPanel.h"
#include "game/services/AttributionManager.h"
#include "tests/game/flow/LoopTestSupport.h"

namespace gs::test {
namespace {

// Each test gets a freshly started game with the first card already claimed. The tutorial may
// still be up at that point, so a test that needs an empty screen calls ClearScreen itself.
struct MainUIChecks : ::testing::Test {
  LoopWorld w;
  MainUI& ui() { return w.ui(); }
  void SetUp() override {
    ASSERT_TRUE(w.ready());
    ASSERT_TRUE(w.ClaimCard());
  }
  // The clock override is static and would outlive the test, so a pinned moment is dropped here
  // even when an assertion ended the body early.
  void TearDown() override { eng::Clock::SetNowForTesting(std::nullopt); }
  int Money() { return account::GetInt("Account.Money", 0); }
  // The first start's tutorial and daily reward out of the way: panels open one at a time, so a
  // check's panel only shows on a clear screen.
  void ClearScreen() {
    w.PutTutorialAway();
    // With today's date stored as claimed, the daily reward is not due and cannot take the screen.
    // A test that wants it due must set an old date after this call, not before.
    account::Set("Account.ClaimTime", StringManager::getDateDayString());
    w.world().Frames(1);
    ASSERT_FALSE(ui().PanelIsUp());
  }
};

// One saved board and what it should pay. The grid holds comma-ended "id:number" entries, and a
// factor of 0 means that nothing is paid.
struct UpdateRewardCase {
  int level;
  const char* grid;
  int factor;  // coins = factor * p * 16
};

class UpdateReward : public MainUIChecks, public ::testing::WithParamInterface<UpdateRewardCase> {};

// The stored marker makes the reward a one-time payment: the first call pays and writes "1", and
// the second must leave the money where it was.
TEST_P(UpdateReward, PaysOnceForTheHighestTeamsOfOldBoards) {
  const UpdateRewardCase c = GetParam();
  account::Set("Account.Level", std::to_string(c.level));
  account::Set("Account.RobotTeamGrid", c.grid);
  // The check has to find no marker at all, or it would treat the reward as already paid and the
  // first difference would be 0.
  DataManager::mInstance->getDataItemDeep("Account")->mItemList.remove_if(
      [](const DataItem& d) { return d.mKey == "UpdateGameReward"; });
  // Worked out from the loaded configuration before the check runs, so the expected amount follows
  // a price change without editing the cases.
  const int p = ConfigManager::mInstance->GetGetTeamMoneyPrice(BattleTable::mInstance->GetStageMoney());
  const int before = Money();
  ui().CheckUpdateGameReward();
  EXPECT_EQ(Money() - before, c.factor * p * 16);
  EXPECT_EQ(account::GetString("Account.UpdateGameReward"), "1");
  ui().CheckUpdateGameReward();
  EXPECT_EQ(Money() - before, c.factor * p * 16);
}

// The factors fit 2 for a 107, 1 for a 106 and nothing for a 105: the first board gives 2 + 0 + 2
// = 4. Level 239 pays nothing even with two 107s, while 240 pays. In the last board the broken
// entries are passed over and the 107 behind them still counts.
INSTANTIATE_TEST_SUITE_P(Boards, UpdateReward,
                         ::testing::Values(UpdateRewardCase{240, "107:103,105:104,107:105,", 4},
                                           UpdateRewardCase{300, "106:103,", 1},
                                           UpdateRewardCase{239, "107:103,107:104,", 0},
                                           UpdateRewardCase{240, "105:103,105:104,", 0},
                                           UpdateRewardCase{240, "junk,:,x:103,107:104,", 2}));

TEST_F(MainUIChecks, WeeklySixStarComesSevenDaysAfterTheLastOne) {
  const auto now = *eng::Clock::ParseLocalMoment("20261210120000");
  // Pinned before anything else, so that the clearing, the checks and the claim happen at one
  // known moment.
  eng::Clock::SetNowForTesting(now);
  ClearScreen();
  WeekPanel& week = *ui().mWeekPanel;
  struct Case {
    const char* last;
    bool shown;
  };
  // Seven days before the pinned noon is 12:00:00 on 3 December. One second earlier is a full week
  // ago and brings the offer; one second later is still a second short.
  for (const Case c : {Case{"20261203115959", true}, Case{"20261203120001", false}}) {
    // The panel left open by the case before would make a refused offer look like a shown one.
    week.HidePanel();
    account::Set("Account.SubLevel6LastTime", c.last);
    ui().CheckVIPLevel6Bot();
    EXPECT_EQ(week.isShowing(), c.shown) << c.last;
    // Offering the reward must not move the stored moment. Only a claim does, so an offer the
    // player has not taken stays due.
    EXPECT_EQ(account::GetString("Account.SubLevel6LastTime"), c.last);
  }
  // Claiming places the soldier and stores the moment.
  week.ShowPanel();
  ASSERT_TRUE(w.Tap(week.mClaimButton.Get()));
  EXPECT_FALSE(week.isShowing());
  EXPECT_EQ(account::GetString("Account.SubLevel6LastTime"), "20261210120000");
  // The soldier's card follows the claim rather than opening within the tap, so it is given some
  // time to appear.
  ASSERT_TRUE(w.RunUntil([this] { return ui().mGetTeamPanel->isShowing(); }, 2));
  EXPECT_EQ(ui().mGetTeamPanel->mWhere, "Week");
}

TEST_F(MainUIChecks, TutorialOpensOnlyEarlyWithEnoughCoinsAndGoesForGood) {
  CoursePanel* course = ui().mCoursePanel.Get();
  ASSERT_NE(course, nullptr);
  // A new account's first screen: the start bonus paid, the first step on, reachable once the card is
  // claimed.
  EXPECT_TRUE(course->isShowing());
  EXPECT_TRUE(course->mCource1->activeSelf());
  EXPECT_FALSE(course->mCource2->activeSelf());
  EXPECT_EQ(account::GetString("Account.CourceShow"), "1");
  EXPECT_TRUE(LoopWorld::Reachable(course->mCource1Button.Get()));
  course->HidePanel();
  // Without its marker the account looks as if the tutorial had never been shown, which lets the
  // check decide afresh from level and coins.
  DataManager::mInstance->getDataItemDeep("Account")->mItemList.remove_if(
      [](const DataItem& d) { return d.mKey == "CourceShow"; });
  struct Case {
    int level, money;
    bool shown;
  };
  // The first case is one coin short and the second has the coins but is at level 3, so neither
  // may open the tutorial or write the marker. The opening case comes last because it leaves both
  // the panel and the marker behind, and nothing resets them between rounds.
  for (const Case c : {Case{2, 39, false}, Case{3, 40, false}, Case{1, 40, true}}) {
    BattleTable::mInstance->mLevel = c.level;
    account::Set("Account.Money", std::to_string(c.money));
    ui().CheckCource();
    EXPECT_EQ(course->isShowing(), c.shown) << c.level << " " << c.money;
    EXPECT_EQ(account::Has("Account.CourceShow"), c.shown);
  }
  EXPECT_TRUE(course->mCource1->activeSelf());
  EXPECT_FALSE(course->mCource2->activeSelf());
  ASSERT_TRUE(w.Tap(course->mCource1Button.Get()));  // draws the first team: its card shows
  w.world().Seconds(0.6);
  // Page 2 must hold back while the drawn team's card is up. Claiming the card clears the way for
  // it; if no card is showing, there is nothing to wait for.
  if (ui().mGetTeamPanel->isShowing()) {
    EXPECT_FALSE(course->mCource2->activeSelf());
    ASSERT_TRUE(w.ClaimCard());
  }
  w.world().Frames(1);
  EXPECT_TRUE(course->mCource2->activeSelf());  // page 2 follows once no card shows
  ASSERT_TRUE(w.Tap(course->mCloseButton.Get()));
  // Once a chapter change is stored, the check removes the panel itself instead of hiding it. The
  // frame run afterwards lets the removal happen before the reference is read.
  account::Set("Account.ChangeChapter", "1");
  ui().CheckCource();
  w.world().Frames(1);
  EXPECT_EQ(ui().mCoursePanel.Get(), nullptr);
}

// The draw refuses without the coins for it, but the first step goes all the same.
TEST_F(MainUIChecks, TappingTheFirstTutorialStepWithTooFewCoinsStillHidesIt) {
  CoursePanel* course = ui().mCoursePanel.Get();
  ASSERT_NE(course, nullptr);
  ASSERT_TRUE(course->mCource1->activeSelf());
  // Taken away only after the tutorial has opened, since with no coins the check would not have
  // opened it.
  account::Set("Account.Money", "0");
  const std::string grid = account::GetString("Account.RobotTeamGrid");
  ASSERT_TRUE(w.Tap(course->mCource1Button.Get()));
  w.world().Seconds(0.6);
  EXPECT_FALSE(course->mCource1->activeSelf());
  EXPECT_FALSE(ui().mGetTeamPanel->isShowing());
  EXPECT_EQ(Money(), 0);
  // An unchanged grid shows that the refused draw placed no team; the coin count alone would not
  // tell.
  EXPECT_EQ(account::GetString("Account.RobotTeamGrid"), grid);
  EXPECT_TRUE(course->mCource2->activeSelf());
}

TEST_F(MainUIChecks, DailyRewardWaitsWhileABossTeamIsPending) {
  ClearScreen();
  account::Set("Account.ClaimTime", "20000101");
  DailyPanel& daily = *ui().mDailyPanel;
  // Any pending team holds the daily reward back, and -1 stands for none. The date is overdue
  // throughout, so this field alone makes the difference between the two calls.
  ui().mBossWinTeam = 305;
  ui().CheckDailyClaim();
  EXPECT_FALSE(daily.isShowing());
  ui().mBossWinTeam = -1;
  ui().CheckDailyClaim();
  ASSERT_TRUE(daily.isShowing());
  const int before = Money();
  ASSERT_TRUE(w.Tap(daily.mClaimButton.Get()));
  EXPECT_EQ(Money(), before + 10000);
  EXPECT_EQ(account::GetString("Account.ClaimTime"), StringManager::getDateDayString());
  // The claim stored today's date, so a second check on the same day finds nothing due.
  ui().CheckDailyClaim();
  EXPECT_FALSE(daily.isShowing());
}

TEST_F(MainUIChecks, BossPanelOnlyFromLevelFifty) {
  BattleTable& table = *BattleTable::mInstance;
  // The boss panel belongs to the chapter level one past mCurrentBossStage, so the cases are built
  // from the configured value.
  const int boss_stage = ConfigManager::mInstance->mCurrentBossStage + 1;
  struct Case {
    int level, chapter_level;
    bool boss_panel;
  };
  // The middle case meets both conditions and each neighbour breaks one: level 20 instead of 60,
  // or a chapter level one too low. The level limit itself is only bracketed by 20 and 60.
  for (const Case c :
       {Case{20, boss_stage, false}, Case{60, boss_stage, true}, Case{60, boss_stage - 1, false}}) {
    // Both panels are switched off each round, so what is up afterwards comes from this
    // BattleFinish alone.
    ui().mBattleWinPanel->gameObject()->SetActive(false);
    ui().mBattleWinBossPanel->gameObject()->SetActive(false);
    table.mLevel = c.level;
    table.mChapterLevel = c.chapter_level;
    ui().BattleFinish(true, false);
    EXPECT_EQ(ui().mBattleWinBossPanel->isShowing(), c.boss_panel) << c.level;
    EXPECT_EQ(ui().mBattleWinPanel->gameObject()->activeSelf(), !c.boss_panel) << c.level;
  }
}

TEST_F(MainUIChecks, AWinThatReachesTwoUnlockLevelsUnlocksBothAndShowsTheLast) {
  const auto& levels = ConfigManager::mInstance->mUnitUnLockLevel;
  ASSERT_GE(levels.size(), 2u);
  ClearScreen();
  // The higher of the first two thresholds, so a single win passes both, whichever order the list
  // has.
  account::Set("Account.Level", std::to_string(std::max(levels[0], levels[1])));
  ui().BattleFinish(true, false);
  // BattleFinish only records the unlock in this flag and the id; CheckUnlock later shows the
  // panel and clears the flag, so the news is not shown twice.
  EXPECT_TRUE(ui().mIsUnlockTeam);
  EXPECT_EQ(ui().mUnlockTeamID, 301);
  // Searching backwards from position 0 makes this a "starts with" test: later ids may follow, but
  // these three must lead in this order.
  EXPECT_EQ(account::GetString("Account.UnLockTeam").rfind("101,201,301", 0), 0u);
  EXPECT_EQ(AttributionManager::mInstance->CountEvents("Unlock_1"), 1);
  EXPECT_EQ(AttributionManager::mInstance->CountEvents("Unlock_2"), 1);
  ui().mBattleWinPanel->gameObject()->SetActive(false);  // the way back: the victory card has gone
  ui().CheckUnlock();
  EXPECT_FALSE(ui().mIsUnlockTeam);
  EXPECT_TRUE(ui().mUnlockTeamPanel->isShowing());
  EXPECT_EQ(ui().mUnlockTeamPanel->mShownTeamID, 301);
  // The newcomer by its name and picture, not its id.
  EXPECT_EQ(ui().mUnlockTeamPanel->mTitleText->text(), "Spear");
  ASSERT_NE(ui().mUnlockTeamPanel->mTeamIcon.Get(), nullptr);
  EXPECT_TRUE(ui().mUnlockTeamPanel->mTeamIcon->gameObject()->activeInHierarchy());
  EXPECT_EQ(ui().mUnlockTeamPanel->mTeamIcon->picture(), "team_kind_3");
}

// The chart is destroyed, not hidden, once nothing is left to unlock. The complete set therefore
// has to be the last case, because no later round could find the panel again.
TEST_F(MainUIChecks, TheUnlockChartGoesOnlyOnceEveryKindIsThere) {
  struct Case {
    std::vector<int> unlocked;
    bool all;
  };
  // Repeated ids are one kind: seven entries are not seven kinds.
  for (const Case& c :
       {Case{{101, 101, 201, 201, 301, 301, 401}, false}, Case{{101, 201, 301, 401, 501, 601}, false},
        Case{{101, 201, 301, 401, 501, 601, 101, 201}, false},
        Case{{701, 601, 501, 401, 301, 201, 101, 101}, true}}) {
    RobotTeamManager::mInstance->mUnlockTeam = c.unlocked;
    EXPECT_EQ(RobotTeamManager::mInstance->IsAllUnlock(), c.all) << c.unlocked.size();
    ui().CheckUnlock();
    w.world().Frames(1);
    EXPECT_EQ(ui().mUnlockTeamPanel.Get() == nullptr, c.all) << c.unlocked.size();
  }
}

TEST_F(MainUIChecks, ABossCardTakesTheRebuildAndTheDailyRewardComesWithTheNext) {
  ClearScreen();
  // Set after ClearScreen, which has just stored today's date; the other way round the reward
  // would not be due.
  account::Set("Account.ClaimTime", "20000101");
  DailyPanel& daily = *ui().mDailyPanel;
  daily.HidePanel();
  ui().mBossWinTeam = 305;
  // The first rebuild spends its turn on the pending team's card and leaves the overdue daily
  // reward waiting. The second finds no team pending and lets it through.
  ui().NextBattle(-1);
  ASSERT_TRUE(w.RunUntil([this] { return !ui().IsNextBattleRunning(); }, 5));
  EXPECT_TRUE(ui().mGetTeamPanel->isShowing());
  EXPECT_FALSE(daily.isShowing());
  ASSERT_TRUE(w.ClaimCard());
  ui().NextBattle(-1);
  ASSERT_TRUE(w.RunUntil([this] { return !ui().IsNextBattleRunning(); }, 5));
  w.world().Frames(1);  // its turn comes once the fade is over
  EXPECT_TRUE(daily.isShowing());
}

// An unreadable moment is replaced by the present one. The player gets neither a free card at once
// nor a lasting block, only a fresh seven-day wait.
TEST_F(MainUIChecks, ADamagedWeeklyMomentCountsAsNowAndIsLogged) {
  const auto now = *eng::Clock::ParseLocalMoment("20261210120000");
  eng::Clock::SetNowForTesting(now);
  ClearScreen();
  const bool log_was_on = eng::Log::IsEnabled();
  eng::Log::SetEnabled(true);
  std::vector<std::string> lines;
  eng::Log::SetCaptureForTesting([&lines](eng::LogLevel, std::string_view m) { lines.emplace_back(m); });
  // A valid moment has 14 digits. These are an empty text, a word, 14 digits with month 13, one
  // digit too few and one too many.
  for (const char* damaged : {"", "soon", "20261399999999", "2026121012000", "202612101200001"}) {
    lines.clear();
    account::Set("Account.SubLevel6LastTime", damaged);
    const std::string grid = account::GetString("Account.RobotTeamGrid");
    ui().CheckVIPLevel6Bot();
    w.world().Frames(1);
    EXPECT_FALSE(ui().mGetTeamPanel->isShowing()) << damaged;
    EXPECT_FALSE(ui().mWeekPanel->isShowing()) << damaged;
    EXPECT_EQ(account::GetString("Account.RobotTeamGrid"), grid) << damaged;
    EXPECT_EQ(account::GetString("Account.SubLevel6LastTime"), "20261210120000") << damaged;
    // Only the key's name is looked for, so the wording of the message is free to change.
    const bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("Account.SubLevel6LastTime") != std::string::npos;
    });
    EXPECT_TRUE(logged) << damaged;
  }
  // The capture writes into the local `lines`, so it must be removed before the test returns and
  // that vector is gone.
  eng::Log::SetCaptureForTesting({});
  eng::Log::SetEnabled(log_was_on);
  // A week after the repair the weekly offer is back.
  eng::Clock::SetNowForTesting(now + std::chrono::hours(24 * 7 + 1));
  ui().CheckVIPLevel6Bot();
  EXPECT_TRUE(ui().mWeekPanel->isShowing());
}

TEST_F(MainUIChecks, TheStageReadOutIsForDevelopersOnly) {
  eng::Text* read_out = ui().mText.Get();
  ASSERT_NE(read_out, nullptr);
  EXPECT_FALSE(read_out->gameObject()->activeInHierarchy());
  ui().CheckCource();
  EXPECT_FALSE(read_out->gameObject()->activeInHierarchy());
  developer::SetForced(true);
  ui().CheckCource();
  // Forced mode is needed only during the check. Switching it off before the expectations keeps it
  // from reaching other tests, and the read-out stays up until the next CheckCource hides it.
  developer::SetForced(false);
  EXPECT_TRUE(read_out->gameObject()->activeInHierarchy());
  EXPECT_EQ(read_out->text(), "StageName = " + BattleTable::mInstance->mStageName +
                                  "   Chapter = " + BattleTable::mInstance->mChapter);
  ui().CheckCource();
  EXPECT_FALSE(read_out->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace gs::test
