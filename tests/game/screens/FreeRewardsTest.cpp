// The shop's free team, the daily reward and the compensation claim on the real main screen,
// through the pointer, with the clock moved for days.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/AdVideoOverlay.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeam.h"
#include "game/core/AccountAccess.h"
#include "game/core/DeveloperMode.h"
#include "game/flow/MainUI.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/MainPanel.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/WeekPanel.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"
#include "tests/support/GameScenario.h"
#include "tests/support/SettingsOverride.h"

namespace gs::test {
namespace {

using namespace std::chrono_literals;

// Plays complete reward flows on a started game: the clock is pinned, account values are saved,
// the game starts, buttons are tapped, and panels, account and ad state are compared. The moment
// is set before the start because the start already decides which rewards are due. A claim closes
// its panel and opens a team card, which has to be claimed in turn before the flow goes on. The
// clock is shared by the whole process, so fixtures release it in TearDown and plain tests on
// their last line. DeveloperClock also undoes the forced developer mode and the clock's lead.
const eng::Clock::TimePoint kNoon = *eng::Clock::ParseLocalMoment("20261203120000");

struct Rewards : ::testing::Test {
  // Declared before the game, so the override is in place when the scenario is constructed and
  // outlives it. No failures and full ad supply make the outcome predictable, and the short video
  // keeps the waits small.
  SettingsOverride settings{
      R"({"ads": {"failRate": 0, "fillRate": 1, "videoSeconds": 1, "endCardSeconds": 0.2}})"};
  GameScenario game;
  // Runs even when an assertion has ended the test body early, so a pinned clock cannot leak into
  // the next test.
  void TearDown() override { eng::Clock::SetNowForTesting(std::nullopt); }
  // An empty claim day leaves the key unsaved, which is the state of a player without any claim.
  bool Start(const std::string& claim_day) {
    eng::Clock::SetNowForTesting(kNoon);
    // A weekly moment still to come is treated as now, so this far date keeps the weekly card away
    // for seven days.
    game.Save("Account.CourceShow", "1").Save("Account.SubLevel6LastTime", "20990101000000");
    if (!claim_day.empty()) game.Save("Account.ClaimTime", claim_day);
    return game.Start();
  }
  MainUI& ui() { return game.ui(); }
  DailyPanel& daily() { return *ui().mDailyPanel; }
  ShopPanel& shop() { return *ui().mShopPanel; }
  GetTeamPanel& card() { return *ui().mGetTeamPanel; }
  // Gives false both when the button cannot be tapped and when the tap does not open the shop.
  bool OpenShop() {
    eng::Button* open = ui().mMainPanel->gameObject()
                            ->transform()
                            ->Find("ShopButton")
                            ->gameObject()
                            ->GetComponent<eng::Button>();
    return game.Tap(open) && shop().isShowing();
  }
  // An hour after the start's cool-down began, on the open shop: the free offer's video to its end.
  bool WatchTheFreeVideo() {
    // One second past the hour, measured from the recorded start of the cool-down and not from
    // noon, so it also holds if that moment was different.
    eng::Clock::SetNowForTesting(AdManager::mInstance->mLastFreeVideoTime + 3601s);
    game.world().Seconds(3.1);  // the shop looks again every three seconds
    if (!shop().freeAvailable() || shop().mVideoWaitingCircle->activeSelf() ||
        shop().mVideoText->text() != "Free team")
      return false;
    // The video must first be seen to appear. Before it starts there is no video root either, so
    // waiting only for the root to be gone would succeed at once.
    return game.Tap(shop().mFreeVideoPackButton.Get()) &&
           game.RunUntil([] { return eng::AdVideoOverlay::VideoRoot() != nullptr; }, 2) &&
           game.RunUntil([] { return eng::AdVideoOverlay::VideoRoot() == nullptr; }, 10);
  }
};

TEST_F(Rewards, TheShopsFreeTeamWaitsForItsCoolDownThenPaysAfterTheVideoAndStartsItAgain) {
  ASSERT_TRUE(Start(""));
  // With a video ready, only the cool-down can still hold the offer back.
  ASSERT_TRUE(game.RunUntil([] { return AdManager::VideoReady(); }, 10));
  ASSERT_TRUE(OpenShop());
  // A video is ready, but the hour since the start has not passed.
  EXPECT_FALSE(shop().freeAvailable());
  EXPECT_TRUE(shop().mVideoWaitingCircle->activeSelf());
  EXPECT_EQ(shop().mVideoText->text(), "Free in 60 min");
  // The offer is not merely relabelled; the button must not accept a tap either.
  EXPECT_FALSE(game.Tap(shop().mFreeVideoPackButton.Get()));

  ASSERT_TRUE(WatchTheFreeVideo());
  ASSERT_TRUE(game.RunUntil([&] { return card().isShowing(); }, 2));
  // The card and the attribution record use different labels for the same free team, so both are
  // checked.
  EXPECT_EQ(card().mWhere, "ShopVideo");
  EXPECT_EQ(AttributionManager::mInstance->mVideoWhere, "ShopFreeDraw");
  // Exact equality works because the pinned clock stands still while the world's seconds run.
  EXPECT_EQ(GameScenario::Saved("Account.LastFreeVideoDate"), eng::Clock::LocalMoment());
  EXPECT_TRUE(AdManager::mInstance->mLastFreeVideoTime == eng::Clock::Now());
  ASSERT_TRUE(game.RunUntil([&] { return !shop().isShowing(); }, 1));
  ASSERT_TRUE(game.ClaimCard());
  // Opened anew after the card is claimed, to see that the offer is back to a full hour and not
  // just switched off.
  ASSERT_TRUE(OpenShop());
  EXPECT_FALSE(shop().freeAvailable());
  EXPECT_EQ(shop().mVideoText->text(), "Free in 60 min");
}

TEST_F(Rewards, OnAFullBoardTheShopsFreeVideoHandsOutNothingButStartsTheCoolDown) {
  ASSERT_TRUE(Start(""));
  // The empty body is intended: each call puts another team on the board until a full board
  // returns null.
  while (RobotGridManager::mInstance->GetARobotTeam()) {
  }
  ASSERT_TRUE(RobotGridManager::mInstance->IsGridFull());
  // The whole text is kept, so a team added, moved or merged by the video would show as a
  // difference.
  const std::string grid = account::GetString("Account.RobotTeamGrid");
  ASSERT_TRUE(game.RunUntil([] { return AdManager::VideoReady(); }, 10));
  ASSERT_TRUE(OpenShop());
  ASSERT_TRUE(WatchTheFreeVideo());
  ASSERT_TRUE(game.RunUntil([&] { return !shop().isShowing(); }, 2));
  EXPECT_FALSE(card().isShowing());
  EXPECT_EQ(account::GetString("Account.RobotTeamGrid"), grid);
  EXPECT_TRUE(AdManager::mInstance->mLastFreeVideoTime == eng::Clock::Now());
  EXPECT_EQ(GameScenario::Saved("Account.LastFreeVideoDate"), eng::Clock::LocalMoment());
}

TEST_F(Rewards, TwoDaysAwayShowTheDailyRewardOnceAndItsClaimPaysCoinsAndALevelThreeTeam) {
  // The last claim was on the 1st and the clock stands at the 3rd, so a reward is due at the
  // start.
  ASSERT_TRUE(Start("20261201"));
  ASSERT_TRUE(daily().isShowing());
  // Read after the start, which pays a bonus of its own that must not count towards the claim.
  const int coins = account::GetInt("Account.Money", 0);
  ASSERT_TRUE(game.Tap(daily().mClaimButton.Get()));
  EXPECT_FALSE(daily().isShowing());
  EXPECT_EQ(account::GetInt("Account.Money", 0), coins + 10000);
  EXPECT_EQ(GameScenario::Saved("Account.ClaimTime"), "20261203");
  ASSERT_TRUE(card().isShowing());
  EXPECT_EQ(card().mWhere, "DailySubscription");
  ASSERT_NE(card().mGetTeam.Get(), nullptr);
  EXPECT_EQ(card().mGetTeam->mTeamID, 103);  // only the soldier is unlocked at level 1
  ASSERT_TRUE(game.ClaimCard());

  // A second check on the day of the claim must find nothing due.
  ui().CheckDailyClaim();
  EXPECT_FALSE(daily().isShowing());
  eng::Clock::SetNowForTesting(kNoon + 11h + 59min);  // still the same day
  ui().CheckDailyClaim();
  EXPECT_FALSE(daily().isShowing());
  // Only twelve hours after the claim: the calendar day decides, not a span of 24 hours.
  eng::Clock::SetNowForTesting(kNoon + 12h);  // midnight
  ui().CheckDailyClaim();
  EXPECT_TRUE(daily().isShowing());
}

TEST_F(Rewards, TheCompensationHandsOutOneSixStarTeamOnce) {
  ASSERT_TRUE(Start("20261201"));
  ASSERT_TRUE(daily().isShowing());
  ASSERT_TRUE(game.Tap(daily().mCompensationButton.Get()));
  EXPECT_FALSE(daily().isShowing());
  EXPECT_EQ(GameScenario::Saved("Account.Compensation"), "True");
  ASSERT_TRUE(card().isShowing());
  EXPECT_EQ(card().mWhere, "DailyCompensation");
  ASSERT_NE(card().mGetTeam.Get(), nullptr);
  // The team is one of several possible ones, so the test asks whether it belongs to the panel's
  // list and expects no particular id.
  const auto& six = daily().compensationTeams();
  EXPECT_NE(std::find(six.begin(), six.end(), card().mGetTeam->mTeamID), six.end())
      << card().mGetTeam->mTeamID;
  ASSERT_TRUE(game.ClaimCard());
  // The panel can still be opened for the daily reward, but the compensation button must be gone
  // from it.
  daily().ShowPanel();
  EXPECT_FALSE(daily().mCompensationButton->gameObject()->activeSelf());
}

// Both claims on one day, then a restart from what is on disk: the coins, the teams and the days
// are there, and neither reward opens again.
TEST(RewardsRestart, TheDailyAndCompensationClaimsSurviveARestart) {
  const SettingsOverride settings{R"({"ads": {"failRate": 0, "fillRate": 1}})"};
  eng::Clock::SetNowForTesting(kNoon);
  // Declared outside the inner block, because the copied data must outlast the first game.
  TempDir disk;
  int coins = 0;
  {
    GameScenario game;
    game.Save("Account.CourceShow", "1")
        .Save("Account.SubLevel6LastTime", "20990101000000")
        .Save("Account.ClaimTime", "20261201");
    ASSERT_TRUE(game.Start());
    DailyPanel& daily = *game.ui().mDailyPanel;
    // The compensation comes first: it closes the panel without using up the day, so the daily
    // reward can still be claimed afterwards.
    ASSERT_TRUE(game.Tap(daily.mCompensationButton.Get()));
    ASSERT_TRUE(game.ClaimCard());
    game.ui().CheckDailyClaim();  // as after the next battle's build: not claimed yet today
    ASSERT_TRUE(daily.isShowing());
    EXPECT_FALSE(daily.mCompensationButton->gameObject()->activeSelf());
    ASSERT_TRUE(game.Tap(daily.mClaimButton.Get()));
    ASSERT_TRUE(game.ClaimCard());
    // Taken after both claims, as the amount that the restarted game has to find again.
    coins = account::GetInt("Account.Money", 0);
    // Copied while the first game still exists, since its data directory is reached through its
    // world. The second game then has nothing but these files to start from.
    std::filesystem::copy(game.world().dataDir(), disk.path(), std::filesystem::copy_options::recursive);
  }
  GameScenario again;
  // The files have to be in place before Start, which reads the account.
  again.DataFrom(disk.path());
  ASSERT_TRUE(again.Start());
  EXPECT_FALSE(again.ui().mDailyPanel->isShowing());
  EXPECT_EQ(account::GetString("Account.ClaimTime"), "20261203");
  EXPECT_EQ(account::GetString("Account.Compensation"), "True");
  EXPECT_EQ(account::GetInt("Account.Money", 0), coins + 10000);  // only this start's bonus on top
  // The board as saved, "team:cell," entries.
  std::set<int> teams;
  std::istringstream grid(account::GetString("Account.RobotTeamGrid"));
  // Splitting at commas leaves entries such as "103:104", and atoi stops at the colon, giving 103.
  // The comma at the end of the text produces no extra entry.
  for (std::string entry; std::getline(grid, entry, ',');) teams.insert(std::atoi(entry.c_str()));
  // Team 103 is the daily reward; the check after it looks for the compensation team.
  EXPECT_TRUE(teams.count(103)) << grid.str();
  const auto& six = again.ui().mDailyPanel->compensationTeams();
  EXPECT_TRUE(std::any_of(six.begin(), six.end(), [&](int id) { return teams.count(id) > 0; })) << grid.str();
  eng::Clock::SetNowForTesting(std::nullopt);
}

// The developer's clock keys: what a tester uses in the window to reach tomorrow's rewards.
struct DeveloperClock : Rewards {
  // The lead and the forced mode are global like the pinned clock, so they are reset here before
  // the base class releases the clock.
  void TearDown() override {
    developer::SetForced(false);
    eng::Clock::ResetAhead();
    Rewards::TearDown();
  }
  void Press(eng::Key key) {
    eng::InputInjector::Key(key);
    // The injected key needs frames to be noticed and for its effect to reach the panels.
    game.world().Frames(2);
  }
};

TEST_F(DeveloperClock, FSixMovesADayAheadAndOpensTheDailyRewardOnlyWithTheDeveloperTools) {
  // Both passes press the same key, so the pass without the tools shows that an ordinary player
  // cannot move the clock.
  for (const bool dev : {false, true}) {
    SCOPED_TRACE(dev);
    developer::SetForced(dev);
    // The lead would otherwise carry over from an earlier pass, because it does not belong to the
    // game object.
    eng::Clock::ResetAhead();
    // Each pass gets a game of its own, so no panel or account state is carried from one to the
    // other.
    GameScenario fresh;
    eng::Clock::SetNowForTesting(kNoon);
    fresh.Save("Account.CourceShow", "1").Save("Account.SubLevel6LastTime", "20990101000000");
    ASSERT_TRUE(fresh.Start());
    // Without a saved claim day the first start shows no reward, so a panel seen later must come
    // from the key.
    ASSERT_FALSE(fresh.ui().mDailyPanel->isShowing());
    eng::InputInjector::Key(eng::Key::F6);
    fresh.world().Frames(3);
    EXPECT_EQ(fresh.ui().mDailyPanel->isShowing(), dev);
    EXPECT_EQ(eng::Clock::Ahead(), dev ? std::chrono::seconds(24h) : std::chrono::seconds(0));
    EXPECT_EQ(fresh.ui().mText->text().find("Clock +24 h") != std::string::npos, dev)
        << fresh.ui().mText->text();
  }
}

TEST_F(DeveloperClock, AnHourAheadTheOpenShopOffersItsFreeTeam) {
  developer::SetForced(true);
  ASSERT_TRUE(Start(""));
  ASSERT_TRUE(game.RunUntil([] { return AdManager::VideoReady(); }, 10));
  ASSERT_TRUE(OpenShop());
  EXPECT_EQ(shop().mVideoText->text(), "Free in 60 min");
  // The cool-down began at the pinned start, so one hour ahead lands exactly on its limit, where
  // the offer must already be open.
  Press(eng::Key::F5);
  game.world().Seconds(3.1);  // the shop looks again every three seconds
  EXPECT_TRUE(shop().freeAvailable());
  EXPECT_EQ(shop().mVideoText->text(), "Free team");
}

// Days moved on while the weekly card waits behind another panel queue it more than once; it is
// shown, and paid, once.
TEST_F(DeveloperClock, NineDaysAheadInARowShowTheWeeklyTeamOnce) {
  developer::SetForced(true);
  eng::Clock::SetNowForTesting(kNoon);
  // The last weekly moment is the start itself, so the card falls due on the 10th and is still
  // unclaimed on the 11th and 12th. The nine key presses below therefore find it due three times.
  game.Save("Account.CourceShow", "1").Save("Account.SubLevel6LastTime", "20261203120000");
  ASSERT_TRUE(game.Start());
  for (int day = 0; day < 9; ++day) Press(eng::Key::F6);
  WeekPanel& week = *ui().mWeekPanel;
  int weeks = 0;
  // Deals with whichever panel is in front, one step per turn, and runs a frame when none is. The
  // loop does not stop at the first weekly card, so a second one from the queue would be counted.
  for (int i = 0; i < 200; ++i) {
    if (week.isShowing()) {
      ++weeks;
      ASSERT_TRUE(game.Tap(week.mClaimButton.Get()));
    } else if (daily().isShowing()) {
      ASSERT_TRUE(game.Tap(daily().mClaimButton.Get()));
    } else if (card().isShowing()) {
      ASSERT_TRUE(game.ClaimCard());
    } else {
      game.world().Frames(1);
    }
  }
  EXPECT_EQ(weeks, 1);
  // The new moment is the time of the claim, nine days after the start, and not the old moment
  // plus seven days, which would be the 10th.
  EXPECT_EQ(GameScenario::Saved("Account.SubLevel6LastTime"), "20261212120000");
}

// The clock set back (a trip, a corrected device clock, a developer's clock moved ahead and back):
// a claim day or weekly moment still to come counts as now, and is not paid again.
TEST(RewardsClockBack, ALastClaimStillToComeCountsAsTodayAndTheNextComesTomorrow) {
  struct Case {
    const char* claim_day;
    bool shown;
    const char* saved;  // the claim day on disk after the start
  };
  // A past day shows the reward, today does not, a day still to come is rewritten as today, and
  // unreadable text counts as due while staying on disk as it was.
  for (const Case c : {Case{"20261201", true, "20261201"}, Case{"20261203", false, "20261203"},
                       Case{"20261210", false, "20261203"}, Case{"2026121x", true, "2026121x"}}) {
    SCOPED_TRACE(c.claim_day);
    eng::Clock::SetNowForTesting(kNoon);
    GameScenario game;
    game.Save("Account.CourceShow", "1")
        .Save("Account.SubLevel6LastTime", "20261210120000")
        .Save("Account.ClaimTime", c.claim_day);
    ASSERT_TRUE(game.Start());
    game.world().Frames(2);
    EXPECT_EQ(game.ui().mDailyPanel->isShowing(), c.shown);
    EXPECT_EQ(GameScenario::Saved("Account.ClaimTime"), c.saved);
    EXPECT_FALSE(game.ui().mWeekPanel->isShowing());
    // The weekly moment was saved seven days ahead and has been pulled back to the present, so the
    // wait starts from now.
    EXPECT_EQ(GameScenario::Saved("Account.SubLevel6LastTime"), "20261203120000");
    if (!c.shown) {
      // Had the future day been left in place, the reward would still be held back here; counted
      // as today, it returns the next day.
      eng::Clock::SetNowForTesting(kNoon + 24h);
      game.ui().CheckDailyClaim();
      game.world().Frames(2);
      EXPECT_TRUE(game.ui().mDailyPanel->isShowing());
    }
    // One second more than seven days after the moment the start wrote back, so the weekly card is
    // just due.
    eng::Clock::SetNowForTesting(kNoon + 24h * 7 + 1s);
    // The weekly card waits behind an open panel, so the daily one is closed first.
    if (game.ui().mDailyPanel->isShowing()) game.ui().mDailyPanel->HidePanel();
    game.ui().CheckVIPLevel6Bot();
    // The check may only queue the card, so it gets up to two seconds to appear.
    EXPECT_TRUE(game.RunUntil([&] { return game.ui().mWeekPanel->isShowing(); }, 2));
  }
  eng::Clock::SetNowForTesting(std::nullopt);
}

}  // namespace
}  // namespace gs::test
