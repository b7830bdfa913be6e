// The loop as a player goes through it, through the real scenes and the injected pointer:
// start-up, main screen, start, battle, result panel with the roller, next, the next battle.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/BattleTable.h"
#include "game/core/DataManager.h"
#include "game/flow/LoadingPanel.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinBossPanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/GamingPanelResultScore.h"
#include "game/rewards/ScalerRoller.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/MainPanel.h"
#include "game/services/AdManager.h"
#include "game/services/NetMsgManager.h"
#include "tests/game/flow/LoopTestSupport.h"

namespace gs::test {
namespace {

// A value of the account file as it is on disk, "" when absent.
std::string Saved(const std::string& name) { return GameScenario::Saved("Account." + name).value_or(""); }

using State = BattleResultPanel::State;

struct GameLoop : ::testing::Test {
  LoopWorld w;
  MainUI& ui() { return w.ui(); }
  MainPanel& main() { return *ui().mMainPanel; }
  BattleWinPanel& win() { return *ui().mBattleWinPanel; }
  BattleLosePanel& lose() { return *ui().mBattleLosePanel; }

  void SetUp() override {
    ASSERT_TRUE(w.ready());
    ASSERT_TRUE(w.ClaimCard());
    w.PutTutorialAway();  // the tutorial has its own tests
    ASSERT_TRUE(main().gameObject()->activeSelf());
  }
  bool Rebuilt() {
    return w.RunUntil([this] { return !ui().IsNextBattleRunning(); }, 5) && main().gameObject()->activeSelf();
  }
  // The board as the save holds it; the next rebuild puts it on the grid.
  bool RebuildWith(const std::string& grid) {
    account::Set("Account.RobotTeamGrid", grid);
    account::Save();
    ui().NextBattle(-1);
    return Rebuilt();
  }
  bool Start() { return w.Tap(main().mStartButton.Get()); }
  bool Fighting() {
    return w.RunUntil([] { return BattleManager::mInstance->mIsBattleStart; }, 3);
  }
};

TEST_F(GameLoop, AWonBattlePaysOnceAdvancesTheLevelAndBuildsTheNextOne) {
  // Start-up: a new account with the start bonus, the weekly six-star soldier on the board.
  EXPECT_EQ(Saved("Money"), "10000");
  EXPECT_EQ(Saved("Level"), "1");
  EXPECT_NE(Saved("RobotTeamGrid").find("106:"), std::string::npos);
  EXPECT_EQ(main().mMoneyText->text(), "10000");
  EXPECT_EQ(main().mLevelText->text(), "Level 1");

  ASSERT_TRUE(Start());
  GamingPanel& hud = *ui().mGamingPanel;
  EXPECT_FALSE(main().gameObject()->activeSelf());
  EXPECT_TRUE(hud.gameObject()->activeSelf());
  EXPECT_TRUE(hud.mBackButton->activeSelf());
  EXPECT_FALSE(RobotGridManager::mInstance->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), MainPanel::kDoubleSpeed);

  ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::RollDone; }, 120));
  const int score = BattleTable::mInstance->mScore;  // multiplied by the roller
  EXPECT_GT(score, 0);
  EXPECT_EQ(Saved("Money"), std::to_string(10000 + score));
  EXPECT_EQ(Saved("Level"), "2");
  EXPECT_FALSE(hud.mBackButton->activeSelf());
  // The stopped wheel stays up on the face that paid.
  EXPECT_TRUE(win().mScalerRoller->gameObject()->activeInHierarchy());
  EXPECT_EQ(win().mScalerRoller->litFace(), win().mScalerRoller->mNumber);
  EXPECT_TRUE(win().mButtonVideo->activeSelf());
  EXPECT_TRUE(win().mVideoButton->interactable());  // the ad network loaded a video during the battle

  ASSERT_TRUE(w.Tap(win().mButtonNext.Get()));
  EXPECT_FALSE(win().gameObject()->activeSelf());
  ASSERT_TRUE(Rebuilt());
  EXPECT_EQ(Saved("Money"), std::to_string(10000 + score));  // next pays nothing
  EXPECT_EQ(BattleTable::mInstance->mLevel, 2);
  EXPECT_EQ(main().mLevelText->text(), "Level 2");
  EXPECT_FALSE(hud.gameObject()->activeSelf());
  EXPECT_FALSE(LoadingPanel::mInstance->gameObject()->activeSelf());
  EXPECT_TRUE(RobotGridManager::mInstance->gameObject()->activeSelf());
  EXPECT_FALSE(RobotTeamManager::mInstance->mEnemyTeamInBattleList.empty());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
  // The next battle starts like the first.
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Fighting());
}

TEST_F(GameLoop, ALostBattleKeepsTheLevelAndCountsTheStreak) {
  ASSERT_TRUE(RebuildWith(""));  // nobody on the board: the player's side falls at once
  const std::string money = Saved("Money");
  ASSERT_TRUE(Start());
  ASSERT_TRUE(w.RunUntil([this] { return lose().state() == State::RollDone; }, 20));
  EXPECT_FALSE(win().gameObject()->activeSelf());
  EXPECT_EQ(BattleTable::mInstance->mLoseCount, 1);
  EXPECT_EQ(BattleTable::mInstance->mScore, 0);
  EXPECT_EQ(Saved("Money"), money);
  EXPECT_EQ(Saved("Level"), "1");
  EXPECT_EQ(NetMsgManager::mInstance->CountSent("fail"), 1);

  ASSERT_TRUE(w.Tap(lose().mButtonNext.Get()));
  ASSERT_TRUE(Rebuilt());
  EXPECT_EQ(BattleTable::mInstance->mLevel, 1);
  EXPECT_EQ(Saved("Level"), "1");
}

TEST_F(GameLoop, WinningLevel80MovesToChapterTwoInTheRebuild) {
  account::Set("Account.Level", "80");
  account::Set("Account.Chapter01Level", "80");
  ASSERT_TRUE(RebuildWith(Saved("RobotTeamGrid")));
  ASSERT_EQ(BattleTable::mInstance->mLevel, 80);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Fighting());
  BattleManager::mInstance->BattleFinish(true, false);  // the fight's outcome: every enemy down
  eng::GameObject* next = nullptr;
  ASSERT_TRUE(w.RunUntil(
      [&] {
        if (win().state() == State::RollDone) next = win().mButtonNext.Get();
        if (ui().mBattleWinBossPanel->state() == BattleWinBossPanel::State::RollDone)
          next = ui().mBattleWinBossPanel->mButtonNext.Get();
        return next != nullptr;
      },
      20));
  EXPECT_EQ(Saved("Level"), "81");
  EXPECT_EQ(Saved("CurrentChapter"), "01");
  ASSERT_TRUE(w.Tap(next));
  // A boss win first previews its team; the way back starts 1.5 s later and the card is claimed
  // on the main screen.
  ASSERT_TRUE(w.RunUntil([this] { return ui().IsNextBattleRunning(); }, 3));
  ASSERT_TRUE(w.RunUntil([this] { return !ui().IsNextBattleRunning(); }, 5));
  // Level 80 also reaches every kind's unlock level: the unlock chart comes once the card has gone.
  if (ui().mGetTeamPanel->isShowing()) {
    EXPECT_FALSE(ui().mUnlockTeamPanel && ui().mUnlockTeamPanel->isShowing());
    ASSERT_TRUE(w.ClaimCard());
  }
  if (ui().mUnlockTeamPanel && ui().mUnlockTeamPanel->isShowing()) {
    ASSERT_TRUE(w.Tap(ui().mUnlockTeamPanel->mBackButton.Get()));
    ASSERT_TRUE(
        w.RunUntil([this] { return !ui().mUnlockTeamPanel || !ui().mUnlockTeamPanel->isShowing(); }, 2));
  }
  EXPECT_TRUE(main().gameObject()->activeSelf());
  EXPECT_EQ(Saved("CurrentChapter"), "02");
  EXPECT_EQ(BattleTable::mInstance->mChapter, "02");
  EXPECT_EQ(BattleTable::mInstance->mLevel, 81);
  EXPECT_EQ(main().mLevelText->text(), "Level 81");
  // The battle names the level the main screen named, not the new chapter's own count (1).
  ASSERT_TRUE(Start());
  EXPECT_EQ(ui().mGamingPanel->mLevelText->text(), "Level 81");
}

TEST_F(GameLoop, RollerAndVideoBonusPayTheBattleThreeTimesInAll) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::Rolling; }, 120));
  // Score 120 drawn x3 before the roll stops.
  const int before = account::GetInt("Account.Money", 0);
  BattleTable::mInstance->mScore = 120;
  win().mScalerRoller->mStartRollMoney = 120;
  win().mScalerRoller->mNumber = 3;
  ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::RollDone; }, 10));
  GamingPanelResultScore& counter = *ui().mGamingPanel->mGamingPanelResultScore;
  EXPECT_EQ(account::GetInt("Account.Money", 0), before + 360);
  EXPECT_EQ(counter.mSaclerText->text(), "X3");
  EXPECT_EQ(counter.mMoneyText->text(), "360");

  ScalerRoller& wheel = *win().mScalerRoller;
  EXPECT_EQ(wheel.mRewardText->text(), "+360");
  ASSERT_TRUE(w.Tap(win().mVideoButton.Get()));
  AdManager::mInstance->videoPlaySuccess();
  // The card says what the video paid, and coins fly again.
  EXPECT_EQ(wheel.mRewardText->text(), "+1080");
  EXPECT_EQ(wheel.mPaidText->text(), "120 x3 x3");
  EXPECT_TRUE(wheel.mFlyingCoins.front()->gameObject()->activeInHierarchy());
  EXPECT_EQ(wheel.litFace(), 3);
  w.world().Seconds(1.0);  // the counter's "X3" runs again on the paid sum
  EXPECT_EQ(account::GetInt("Account.Money", 0), before + 1080);
  EXPECT_EQ(BattleTable::mInstance->mScore, 1080);
  EXPECT_EQ(counter.mMoneyText->text(), "1080");
  EXPECT_EQ(win().state(), State::RollDone);  // the video does not start the roll again
}

// The wheel runs its light over x1, x2, x3 and stops on the multiplier paid; the card then says
// what was paid and coins fly from it onto the score counter.
TEST_F(GameLoop, TheWheelStopsOnThePaidMultiplierAndTheCardShowsWhatWasPaid) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::Rolling; }, 120));
  ScalerRoller& wheel = *win().mScalerRoller;
  for (int number : {2, 1, 3}) {
    EXPECT_EQ(wheel.mRewardText->text(), "+" + std::to_string(BattleTable::mInstance->mScore)) << number;
    BattleTable::mInstance->mScore = 40;
    wheel.mStartRollMoney = 40;
    wheel.mNumber = number;
    bool turned = false;
    const int first = wheel.litFace();
    ASSERT_TRUE(w.RunUntil(
        [&] {
          turned = turned || wheel.litFace() != first;
          return wheel.phase() == ScalerRoller::Phase::Paid;
        },
        10));
    EXPECT_TRUE(turned) << number;
    EXPECT_EQ(wheel.litFace(), number);
    EXPECT_EQ(wheel.mImageList[number - 1]->color(), wheel.mLitColor);
    EXPECT_EQ(wheel.mImageList[number % 3]->color(), wheel.mDimColor);
    EXPECT_EQ(wheel.mRewardText->text(), "+" + std::to_string(40 * number)) << number;
    // Coins leave the card and land on the counter.
    eng::RectTransform* coin = wheel.mFlyingCoins.front().Get();
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->gameObject()->activeInHierarchy());
    const eng::Vec3 counter = ui().mGamingPanel->mMoneyTextTran->position();
    w.world().Seconds(0.2);
    const float early = glm::distance(coin->transform()->position(), counter);
    w.world().Seconds(0.3);
    EXPECT_LT(glm::distance(coin->transform()->position(), counter), early);
    ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::RollDone; }, 10));
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_TRUE(win().gameObject()->activeInHierarchy());
    EXPECT_EQ(wheel.mRewardText->text(), "+" + std::to_string(40 * number));
    EXPECT_EQ(wheel.mPaidText->text(), "40 x" + std::to_string(number));
    EXPECT_TRUE(wheel.mPaidText->gameObject()->activeInHierarchy());
    if (number == 3) break;
    ASSERT_TRUE(w.Tap(win().mButtonNext.Get()));
    ASSERT_TRUE(Rebuilt());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::Rolling; }, 120));
  }
}

// The scale the result counter's animation gives a text now (1 when no animator is above it).
float PoppedScale(const eng::Text& text) {
  for (const eng::Transform* t = text.transform(); t; t = t->parent())
    if (const eng::Animator* a = t->gameObject()->GetComponent<eng::Animator>())
      return a->SampledPose().scale.x;
  return 1;
}

TEST_F(GameLoop, AMultiplierPopsTheScoreRowAndTheNextBattleStartsWithoutIt) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::Rolling; }, 120));
  win().mScalerRoller->mNumber = 3;
  ASSERT_TRUE(w.RunUntil([this] { return win().mScalerRoller->phase() == ScalerRoller::Phase::Paid; }, 10));
  GamingPanelResultScore& counter = *ui().mGamingPanel->mGamingPanelResultScore;
  w.world().Seconds(0.3);  // the pop's peak
  EXPECT_GT(PoppedScale(*counter.mSaclerText), 1.3f);
  EXPECT_GT(PoppedScale(*counter.mMoneyText), 1.3f);
  ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::RollDone; }, 10));
  EXPECT_EQ(counter.mSaclerText->text(), "X3");

  ASSERT_TRUE(w.Tap(win().mButtonNext.Get()));
  ASSERT_TRUE(Rebuilt());
  ASSERT_TRUE(Start());
  w.world().Seconds(0.5);
  EXPECT_EQ(counter.mSaclerText->text(), "");
  EXPECT_EQ(counter.mMoneyText->text(), std::to_string(BattleTable::mInstance->mScore));
}

TEST_F(GameLoop, WithTheDisplayHiddenTheRollStillEndsAndNextComes) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::Rolling; }, 120));
  for (int number : {3, 1}) {
    ui().mGamingPanel->gameObject()->SetActive(false);
    win().mScalerRoller->mNumber = number;
    ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::RollDone; }, 10)) << number;
    EXPECT_TRUE(LoopWorld::Reachable(win().mButtonNext->GetComponent<eng::Button>())) << number;
    if (number == 1) break;
    // Once more with a x1 roll, on a fresh win panel.
    ASSERT_TRUE(w.Tap(win().mButtonNext.Get()));
    ASSERT_TRUE(Rebuilt());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::Rolling; }, 120));
  }
}

TEST_F(GameLoop, ASecondTapOnNextAndLateCallBacksDoNothing) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(w.RunUntil([this] { return win().state() == State::RollDone; }, 120));
  const std::string money = Saved("Money");
  const int sends = NetMsgManager::mInstance->mSendAttempts;
  const int shows = NetMsgManager::mInstance->CountSent("videoshow");

  eng::Vec2 at;
  ASSERT_TRUE(LoopWorld::Reachable(win().mButtonNext->GetComponent<eng::Button>(), &at));
  eng::InputInjector::Tap(at);
  w.world().Frames(2);
  eng::InputInjector::Tap(at);  // the same spot again while the fade runs
  w.world().Frames(2);
  win().OnClickNext();
  ui().NextBattle(-1);
  // Call-backs of the panel's animations arriving after it was hidden.
  win().StartRoll();
  win().RollFinish();
  win().mScalerRoller->RollFinish();
  win().mScalerRoller->ShowFinish();
  ASSERT_TRUE(Rebuilt());
  w.world().Seconds(1.0);

  EXPECT_EQ(NetMsgManager::mInstance->mSendAttempts, sends + 1);  // one rebuild
  EXPECT_EQ(NetMsgManager::mInstance->CountSent("videoshow"), shows + 1);
  EXPECT_EQ(Saved("Money"), money);
  EXPECT_EQ(Saved("Level"), "2");
  EXPECT_EQ(win().state(), State::Hidden);
  EXPECT_FALSE(win().gameObject()->activeSelf());
}

// When each step of the rebuild shows, seconds after the call on the unscaled virtual clock.
struct TimelineCase {
  bool overlay;
  double hud_hidden, main_shown, overlay_hidden;
};

class NextBattleTimeline : public GameLoop, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(NextBattleTimeline, StepsComeAtTheirTimes) {
  const TimelineCase c = GetParam();
  if (!c.overlay) {
    eng::Destroy(LoadingPanel::mInstance->gameObject());
    w.world().Frames(1);
  }
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Fighting());
  const double t0 = eng::Time::unscaledTime();
  ui().NextBattle(-1);
  double hud = -1, shown = -1, hidden = -1, black = -1;
  GamingPanel& hud_panel = *ui().mGamingPanel;
  for (int frame = 0; frame < 90; ++frame) {
    w.world().Frames(1);
    const double t = eng::Time::unscaledTime() - t0;
    if (hud < 0 && !hud_panel.gameObject()->activeSelf()) hud = t;
    if (shown < 0 && main().gameObject()->activeSelf()) shown = t;
    if (LoadingPanel* overlay = LoadingPanel::mInstance) {
      if (black < 0 && overlay->mBlackPanel->color().a >= 0.999f) black = t;
      if (hidden < 0 && !overlay->gameObject()->activeSelf()) hidden = t;
    }
  }
  // Each step shows in the first frame that reaches its time (the clock is a float).
  const auto at = [](double seen, double due) { return seen > due - 0.002 && seen < due + 1.0 / 30 + 0.002; };
  EXPECT_PRED2(at, hud, c.hud_hidden);
  EXPECT_PRED2(at, shown, c.main_shown);
  if (c.overlay) {
    EXPECT_PRED2(at, black, 1.0);
    EXPECT_PRED2(at, hidden, c.overlay_hidden);
  }
  EXPECT_FALSE(BattleManager::mInstance->mIsBattleStart);
  EXPECT_EQ(BattleTable::mInstance->mLevel, 1);  // abandoned: nothing recorded
}

INSTANTIATE_TEST_SUITE_P(Rebuild, NextBattleTimeline,
                         ::testing::Values(TimelineCase{true, 1.1, 1.2, 1.8},
                                           TimelineCase{false, 0.1, 0.2, 0}));

}  // namespace
}  // namespace gs::test
