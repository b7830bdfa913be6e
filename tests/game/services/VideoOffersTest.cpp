// Video offers in the real game, through the injected pointer and the ad network's seeded
// behaviour: a watched video pays its offer, one closed early pays nothing, and without a video
// every offer is grey and cannot be pressed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/settings/Settings.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/AdVideoOverlay.h"
#include "engine/ui/Image.h"
#include "game/battle/BattleArrow.h"
#include "game/battle/BattleManager.h"
#include "game/core/BackgroundMusic.h"
#include "game/core/BattleTable.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinBossPanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/BossRoller.h"
#include "game/services/AdManager.h"
#include "game/services/VideoOfferButton.h"
#include "tests/game/economy/EconomyTestSupport.h"
#include "tests/support/SettingsOverride.h"

namespace gs::test {
namespace {

using State = BattleResultPanel::State;

// Member order matters: `settings` is built before `w`, so the world starts with the override in
// force, and is destroyed after it.
struct VideoOffers : ::testing::Test {
  SettingsOverride settings{R"({"ads": {"failRate": 0}})"};  // every loaded video plays
  EconomyWorld w{3};
  void SetUp() override { ASSERT_TRUE(w.ready()); }
  // The music volume is shared by the whole process. A test that stops while a video is up would
  // otherwise leave it at 0 for the next one.
  void TearDown() override { music::SetVolume(1); }

  BattleWinPanel& win() { return *w.ui().mBattleWinPanel; }
  bool VideoReady() {
    return w.RunUntil([] { return AdManager::VideoReady(); }, 10);
  }
  // Waits for RollDone and not just for the panel, so the score and coins read afterwards are the
  // settled ones the offer multiplies.
  bool WinBattle() {
    return w.Tap(w.main().mStartButton.Get()) &&
           w.RunUntil([this] { return win().state() == State::RollDone; }, 120);
  }
  // Taps the offer and waits for the video to show.
  // Taps the offer once its button has seen the video ready, and waits for the video to show.
  bool TapOffer(eng::GameObject* button) {
    if (!VideoReady()) return false;
    // VideoReady() asks the ad manager, but the button keeps its own state. One frame lets it
    // catch up; a tap before that could land on a button that is still grey.
    w.world().Frames(1);
    return w.Tap(button) && w.RunUntil([] { return eng::AdVideoOverlay::VideoRoot(); }, 1);
  }
  // Waits for the overlay to go away by itself. With no video showing the condition holds at once,
  // so call it after a successful TapOffer().
  bool WatchToTheEnd() {
    return w.RunUntil([] { return !eng::AdVideoOverlay::VideoRoot(); }, 30);
  }
};

TEST_F(VideoOffers, WinX3WatchedToTheEndPaysTheBattleCoinsThreeTimes) {
  ASSERT_TRUE(WinBattle());
  const int score = BattleTable::mInstance->mScore;
  // Read after the roll, when the battle's coins have been paid once already. Three times the
  // score therefore means two more on top: with a score of 50 and 200 coins, the video brings the
  // coins to 300 and mScore to 150.
  const int coins = w.Coins();
  ASSERT_GT(score, 0);
  ASSERT_TRUE(TapOffer(win().mVideoButton->gameObject()));
  EXPECT_EQ(music::Volume(), 0.0f);
  EXPECT_EQ(w.LastInfo("videotry"),
            "level:" + std::to_string(BattleTable::mInstance->mLevel) + ";Type:RW;Where:WinX3");
  ASSERT_TRUE(WatchToTheEnd());
  EXPECT_EQ(w.Coins(), coins + 2 * score);
  // The saved amount is checked as well as the one in play, so a payout that was not stored would
  // fail here.
  EXPECT_EQ(EconomyWorld::Saved("Account.Money"), std::to_string(coins + 2 * score));
  EXPECT_EQ(BattleTable::mInstance->mScore, 3 * score);
  EXPECT_FALSE(win().mButtonVideo->activeSelf());
  EXPECT_EQ(music::Volume(), 1.0f);
  // The finished video reports the same text as the attempt, with the team grid added at the end.
  EXPECT_EQ(w.LastInfo("videoplay"),
            w.LastInfo("videotry") + ";Team:" + account::GetString("Account.RobotTeamGrid"));
  // Paid once: the next button still leads home.
  EXPECT_TRUE(w.Tap(win().mButtonNext.Get()));
}

TEST_F(VideoOffers, AVideoClosedBeforeItsEndPaysNothing) {
  ASSERT_TRUE(WinBattle());
  const int coins = w.Coins();
  const int score = BattleTable::mInstance->mScore;
  ASSERT_TRUE(TapOffer(win().mVideoButton->gameObject()));
  w.world().Seconds(5);
  // Makes sure the close below comes before the reward. If the video had already run to its end,
  // the unchanged coins would be the wrong thing to expect.
  ASSERT_NE(eng::AdVideoOverlay::CountdownText(), "Reward earned!");
  ASSERT_TRUE(w.Tap(eng::AdVideoOverlay::CloseButton()));
  w.world().Frames(2);
  EXPECT_EQ(eng::AdVideoOverlay::VideoRoot(), nullptr);
  EXPECT_EQ(w.Coins(), coins);
  EXPECT_EQ(BattleTable::mInstance->mScore, score);
  EXPECT_TRUE(win().mButtonVideo->activeSelf());  // the offer stays as it was
  EXPECT_EQ(music::Volume(), 1.0f);
  // An empty text here means that no "videoplay" was reported, though the attempt was made.
  EXPECT_EQ(w.LastInfo("videoplay"), "");
}

TEST_F(VideoOffers, ThePerfectStartOfferStopsTheArrowAtZero) {
  eng::GameObject* perfect = w.main().mPrefectBtn.Get();
  perfect->SetActive(true);  // as the lose panel shows it
  ASSERT_TRUE(TapOffer(perfect));
  ASSERT_TRUE(WatchToTheEnd());
  EXPECT_FALSE(perfect->activeSelf());
  BattleArrow* arrow = BattleManager::mInstance->mBattleArrow.Get();
  EXPECT_FALSE(arrow->mAnimator->enabled());
  // Quat(1, 0, 0, 0) is the identity, so the arrow has no turn at all. The animator is checked to
  // be off as well, since a running one could move the arrow on.
  EXPECT_EQ(arrow->mArrow->localRotation(), eng::Quat(1, 0, 0, 0));
}

TEST_F(VideoOffers, TheFreeTeamOfferDrawsATeamForAVideoAndItsCardRerollsOnceForAnother) {
  // With no coins the draw cannot be paid for, and the balance must still be 0 afterwards: the
  // video is the whole price.
  w.SetCoins(0);
  BattleTable::mInstance->mLevel = 3;
  AdManager::mInstance->mLastFreeVideoTime -= std::chrono::hours(2);  // the cool-down is over
  ASSERT_TRUE(VideoReady());
  // Level, coins and cool-down were changed behind the panel's back, so it is told to work out its
  // offers again.
  w.main().UpdatePanelInfo();
  MainPanelVideoItem& item = w.teamItem();
  ASSERT_TRUE(item.mFreeButton->activeSelf());
  const int drawn = account::GetInt("Account.BugTeamNumber", 0);
  ASSERT_TRUE(TapOffer(item.mFreeButton.Get()));
  ASSERT_TRUE(WatchToTheEnd());
  EXPECT_EQ(account::GetInt("Account.BugTeamNumber", 0), drawn + 1);
  EXPECT_EQ(w.Coins(), 0);
  ASSERT_TRUE(w.RunUntil([this] { return w.card().isShowing(); }, 2));
  RobotTeam* team = w.card().mGetTeam.Get();
  ASSERT_NE(team, nullptr);
  // The id is copied as a number because the reroll may replace the team; the card is asked for
  // its team again afterwards.
  const int before = team->mTeamID;

  // The card's reroll offer, watched too: a new draw of the same stars, offered once.
  ASSERT_TRUE(w.RunUntil([this] { return w.card().mVideoButton->IsInteractable(); }, 12));
  ASSERT_TRUE(TapOffer(w.card().mVideoButton->gameObject()));
  ASSERT_TRUE(WatchToTheEnd());
  w.world().Frames(2);
  const RobotTeam* rerolled = w.card().mGetTeam.Get();
  ASSERT_NE(rerolled, nullptr);
  // The last two digits of the id must stay the same while the rest may change: 301 and 501 both
  // leave 1.
  EXPECT_EQ(rerolled->mTeamID % 100, before % 100);
  EXPECT_FALSE(w.card().mReRollButton->activeSelf());
}

TEST_F(VideoOffers, LoseX3PaysTheRolledCoinsTwiceMore) {
  BattleTable::mInstance->mScore = 50;
  w.ui().BattleFinish(false, true);  // the player's side fell
  BattleLosePanel& lose = *w.ui().mBattleLosePanel;
  ASSERT_TRUE(w.RunUntil([&] { return lose.state() == State::RollDone; }, 20));
  // Read again after the roll and not assumed to be the 50 set above, because the payout is
  // measured against the score as it stands once the roll is done.
  const int score = BattleTable::mInstance->mScore;
  const int coins = w.Coins();
  ASSERT_GT(score, 0);
  ASSERT_TRUE(TapOffer(lose.mVideoButton->gameObject()));
  EXPECT_NE(w.LastInfo("videotry").find(";Where:LoseX3"), std::string::npos);
  ASSERT_TRUE(WatchToTheEnd());
  EXPECT_EQ(w.Coins(), coins + 2 * score);
  EXPECT_FALSE(lose.mButtonVideo->activeSelf());
}

TEST_F(VideoOffers, BossRerollRollsTheWheelsAgainOnce) {
  // The level and the unlocked teams are written to the account first, and Rebuild() then makes
  // the game start from them. The boss check after it confirms that the set-up took effect.
  account::SetInt("Account.Level", 50);
  account::SetInt("Account.Chapter01Level", 50);
  account::Set("Account.UnLockTeam", "101,201,301,401,501,601,701");
  ASSERT_TRUE(w.Rebuild());
  ASSERT_TRUE(BattleTable::mInstance->IsBossBattle());
  w.ui().BattleFinish(true, false);
  BattleWinBossPanel& boss = *w.ui().mBattleWinBossPanel;
  ASSERT_TRUE(w.RunUntil([&] { return boss.mButtonNext->activeInHierarchy(); }, 4));
  // The next button coming up marks the end of a roll. The count is 1 after the first roll and
  // must be 2 after the video.
  ASSERT_EQ(boss.mBossRoller->mRollTime, 1);
  ASSERT_TRUE(TapOffer(boss.mButtonVideo.Get()));
  ASSERT_TRUE(WatchToTheEnd());
  ASSERT_TRUE(w.RunUntil([&] { return boss.mButtonNext->activeInHierarchy(); }, 4));
  EXPECT_EQ(boss.mBossRoller->mRollTime, 2);
  EXPECT_FALSE(boss.mButtonVideo->activeInHierarchy());  // after a reroll the offer does not come back
}

TEST_F(VideoOffers, TheFreeCellOfferUnlocksACellForAVideo) {
  // A good arrow after a loss, a full board and too few coins for the cell.
  BattleTable::mInstance->mLoseCount = 1;
  BattleTable::mInstance->mArrowResult = ArrowResult::perfect;
  BattleTable::mInstance->mLevel = 3;
  while (!w.grid().IsGridFull()) ASSERT_NE(w.grid().AddRobotTeamToGridFroce(101), nullptr);
  // Emptied after the board is filled, so the cell cannot be bought with coins. The panel is
  // refreshed only once a video is ready, and then has to show the free button.
  w.SetCoins(0);
  ASSERT_TRUE(VideoReady());
  w.main().UpdatePanelInfo();
  MainPanelVideoItem& item = w.cellItem();
  ASSERT_TRUE(item.mFreeButton->activeSelf());
  const size_t cells = w.grid().mUnLockGrid.size();
  ASSERT_TRUE(TapOffer(item.mFreeButton.Get()));
  ASSERT_TRUE(WatchToTheEnd());
  EXPECT_EQ(w.grid().mUnLockGrid.size(), cells + 1);
  EXPECT_EQ(w.Coins(), 0);
}

// Without fill nothing ever loads: every offer is grey, waits, and cannot be pressed.
struct NoFill : ::testing::Test {
  // Declared before `w` so that the no-fill setting is already in force when the world starts.
  SettingsOverride settings{R"({"ads": {"fillRate": 0}})"};
  EconomyWorld w{3};
};

TEST_F(NoFill, EveryOfferIsGreyWithItsWaitingCircle) {
  ASSERT_TRUE(w.ready());
  // The same ten seconds that VideoReady() allows a video in the other tests, so the offers are
  // not grey merely because it is too early.
  w.world().Seconds(10);
  MainPanelVideoItem& team = w.teamItem();
  MainPanelVideoItem& cell = w.cellItem();
  struct Offer {
    const char* name;
    eng::GameObject* button;
  };
  for (const Offer& o :
       {Offer{"Perfect", w.main().mPrefectBtn.Get()}, Offer{"MainUIFreeDraw", team.mFreeButton.Get()},
        Offer{"MainUIFreeGrid", cell.mFreeButton.Get()}}) {
    SCOPED_TRACE(o.name);
    // Switched on by hand, whether or not the panel would show it now, then given one frame to
    // bring its look up to date.
    o.button->SetActive(true);
    w.world().Frames(1);
    const VideoOfferButton* offer = o.button->GetComponent<VideoOfferButton>();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->isReady());
    EXPECT_TRUE(offer->mWaitingCircle->activeSelf());
    for (const auto& g : offer->mTinted) EXPECT_EQ(g->color(), offer->mVideoFalseColor);
    EXPECT_FALSE(w.Tap(o.button));
    // Hidden again before the next round, so that the offers are tested one at a time and the main
    // screen is clear for the start button.
    o.button->SetActive(false);
  }
  // The win panel's offer after a won battle.
  ASSERT_TRUE(w.Tap(w.main().mStartButton.Get()));
  BattleWinPanel& win = *w.ui().mBattleWinPanel;
  ASSERT_TRUE(w.RunUntil([&] { return win.state() == State::RollDone; }, 120));
  const int coins = w.Coins();
  // The offer stays visible without a video; it is the button inside it that cannot be used.
  EXPECT_TRUE(win.mButtonVideo->activeSelf());
  EXPECT_FALSE(win.mVideoButton->interactable());
  EXPECT_TRUE(win.mVideoWaitingCircle->activeSelf());
  EXPECT_EQ(win.mVideoText->color(), win.mVideoFalseColor);
  EXPECT_FALSE(win.mIsHasVideo);
  EXPECT_FALSE(w.Tap(win.mVideoButton.Get()));
  EXPECT_EQ(w.Coins(), coins);
}

}  // namespace
}  // namespace gs::test
