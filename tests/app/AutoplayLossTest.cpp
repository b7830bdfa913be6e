// A player short of teams at level 150 (chapter 2) loses to the bot's seed three times in a row: the lose
// panel pays the battle score through its roller and the video, the loss streak counts, and the
// perfect-start video and the free team come up after the losses, as they do in normal play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/DateText.h"
#include "game/flow/MainUI.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/ScalerRoller.h"
#include "tests/support/GameScenario.h"
#include "tests/support/SettingsOverride.h"

namespace gs::test {
namespace {

// What one showing of the lose panel did.
struct LossSeen {
  int level = 0;
  int loseCount = 0;
  int lastLoseLevel = 0;
  int moneyShown = -1;  // coins when the panel came up
  int moneyLeft = -1;   // coins when it went
  int scoreLeft = -1;   // the battle score when it went (after roller and video)
  int multiplier = 0;
  int roll1 = -1, roll23 = -1;  // the roller's counters once it had rolled
};

TEST(AutoplayLoss, ThreeLossesInARowGoThroughTheLosePanelTheStreakAndTheOffersAfterIt) {
  const SettingsOverride short_videos(
      R"({"ads": {"videoSeconds": 1, "endCardSeconds": 0, "failRate": 0, "loadSeconds": 0}})");
  GameScenario g;
  // Five five-star teams, the weekly team and today's reward already had: strong enough to fell a
  // few of the boss's escorts, far too weak for chapter 2's level 70 (six such teams win it).
  g.Seed(4)
      .Save("Account.Level", "150")
      .Save("Account.CurrentChapter", "02")
      .Save("Account.Chapter01Level", "80")
      .Save("Account.Chapter02Level", "70")
      .Save("Account.Chapter03Level", "1")
      .Save("Account.ChangeChapter", "1")  // the chapter switcher was tried long ago
      .Save("Account.CourceShow", "1")
      .Save("Account.RobotTeamGrid", "101:105,102:105,103:505,104:405,105:305,")
      .Save("Account.SubLevel6LastTime", date_text::Now())
      .Save("Account.ClaimTime", date_text::Today());
  g.Load();
  app::AutoplayOptions options;
  options.battles = 3;
  options.seed = 4;
  app::Autoplay bot(options);

  std::vector<LossSeen> losses;
  bool showing = false;
  for (int frame = 0; frame < 30000 && bot.Step(); ++frame) {
    g.engine().Tick();
    const MainUI* ui = MainUI::mInstance;
    const BattleLosePanel* lose = ui ? ui->mBattleLosePanel.Get() : nullptr;
    const BattleTable* table = BattleTable::mInstance;
    if (!lose || !table) continue;
    const bool now = lose->state() != BattleResultPanel::State::Hidden;
    const int money = account::GetInt(key::kMoney, 0);
    if (now && !showing) {
      losses.push_back({table->mLevel, table->mLoseCount, table->mLastLoseLevel, money});
    } else if (now && lose->state() == BattleResultPanel::State::RollDone) {
      LossSeen& seen = losses.back();
      seen.moneyLeft = money;
      seen.scoreLeft = table->mScore;
      if (const ScalerRoller* roller = lose->mScalerRoller.Get()) seen.multiplier = roller->mNumber;
      seen.roll1 = account::GetInt(key::kRoll_1_Number, -1);
      seen.roll23 = account::GetInt(key::kRoll_23_Number, -1);
    }
    showing = now;
  }
  ASSERT_TRUE(bot.done());
  const app::AutoplayReport& report = bot.report();
  ASSERT_EQ(report.mError, "");

  // Every battle was lost at level 150 and the level never moved, on screen or on disk.
  ASSERT_EQ(report.mLosses, 3) << report.Summary();
  ASSERT_EQ(losses.size(), 3u);
  for (const app::BattleRecord& b : report.mBattleList) {
    EXPECT_EQ(b.mResult, "lose");
    EXPECT_EQ(b.mLevel, 150);
  }
  EXPECT_EQ(account::GetInt(key::kLevel, 0), 150);
  EXPECT_EQ(GameScenario::Saved(key::kLevel), "150");

  for (size_t i = 0; i < losses.size(); ++i) {
    SCOPED_TRACE("loss " + std::to_string(i + 1));
    const LossSeen& seen = losses[i];
    // The streak counts the losses at this level.
    EXPECT_EQ(seen.level, 150);
    EXPECT_EQ(seen.loseCount, static_cast<int>(i) + 1);
    EXPECT_EQ(seen.lastLoseLevel, 150);
    // The panel paid exactly the final battle score: the rolled sum, tripled when the video ran.
    EXPECT_GE(seen.scoreLeft, 0);
    EXPECT_EQ(seen.moneyLeft - seen.moneyShown, seen.scoreLeft);
    // The roller's counters follow its draw: a x1 extends the run of x1s, a x2 or x3 ends it.
    ASSERT_GE(seen.multiplier, 1);
    ASSERT_LE(seen.multiplier, 3);
    if (seen.multiplier == 1) {
      EXPECT_GE(seen.roll1, 1);
      EXPECT_EQ(seen.roll23, 0);
    } else {
      EXPECT_EQ(seen.roll1, 0);
      EXPECT_GE(seen.roll23, 1);
    }
  }
  // Kills of a lost battle still pay.
  EXPECT_TRUE(std::any_of(losses.begin(), losses.end(), [](const LossSeen& l) { return l.scoreLeft > 0; }));
  EXPECT_EQ(account::GetString(key::kRoll_1_Number), GameScenario::Saved(key::kRoll_1_Number).value_or("?"));

  // The lose panel's video was taken and paid; from level 40 on a loss offers the perfect start,
  // which the next battle then had; a loss after a perfect start offers a free team.
  EXPECT_GE(report.mVideos.count("LoseX3") ? report.mVideos.at("LoseX3") : 0, 1) << report.Summary();
  EXPECT_GE(report.mVideos.count("Perfect") ? report.mVideos.at("Perfect") : 0, 1) << report.Summary();
  EXPECT_EQ(report.mBattleList[1].mArrow, "perfect");
  EXPECT_GE(report.mVideos.count("MainUIFreeDraw") ? report.mVideos.at("MainUIFreeDraw") : 0, 1)
      << report.Summary();
}

}  // namespace
}  // namespace gs::test
