// The six-star upgrade on the real main screen: prices that climb per upgrade, the three states
// of an entry, and the upgrade itself through the pointer and a video watched on the ad network's
// overlay: the five-star team replaced in its cell, the card, the coins and the count saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/core/settings/Settings.h"
#include "engine/platform/AdVideoOverlay.h"
#include "engine/ui/Image.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountKeys.h"
#include "game/core/BackgroundMusic.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/rewards/LevelUpSix.h"
#include "game/roster/RobotGrid.h"
#include "game/services/AdManager.h"
#include "tests/game/economy/EconomyTestSupport.h"
#include "tests/support/SettingsOverride.h"

namespace gs::test {
namespace {

// Drives the upgrade panel as a player would: a cell gets a five-star team, the panel opens by its
// button, and an entry's button starts a video whose end decides the outcome. The helpers return
// false or 0 when a step does not come about, so the tests assert them before going on.
struct SixStars : ::testing::Test {
  SettingsOverride settings{R"({"ads": {"failRate": 0}})"};  // every loaded video plays
  EconomyWorld w{7};
  void SetUp() override {
    ASSERT_TRUE(w.ready());
    // The level is set to the one that unlocks six stars, and the main panel is refreshed after it
    // so that its button takes the new level into account.
    account::SetInt(key::kLevel, BattleTable::mInstance->mUnlock6Level);
    w.main().UpdatePanelInfo();
  }
  // The music volume is global and outlives the test's world, so it is put back for the tests that
  // follow.
  void TearDown() override { music::SetVolume(1); }

  LevelUpSix& panel() { return *w.ui().mLevelUpSix; }
  LevelUpItem& entry(int kind) { return *panel().mLevelUpItem[static_cast<size_t>(kind)]; }
  // Puts the team into the first unlocked, empty cell and returns that cell's id. 0 means that no
  // cell was free or the grid refused the team.
  int Place(int team_id) {
    for (const auto& ref : w.grid().mGridList)
      if (RobotGrid* g = ref.Get(); g && g->mIsUnlock && g->IsEmpty())
        return w.grid().AddRobotTeamToGrid(team_id, g->mGridID, false) ? g->mGridID : 0;
    return 0;
  }
  bool Open() { return w.Tap(w.main().mUnLockSixBtn.Get()) && panel().isShowing(); }
  static bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }
  static bool Red(const LevelUpItem& e) { return e.mMoney->color() == eng::Color(1, 0.2f, 0.2f, 1); }
  // Taps the entry's button once a video is ready and waits for the video to show.
  bool TapUpgrade(int kind) {
    if (!w.RunUntil([] { return AdManager::VideoReady(); }, 10)) return false;
    // One more frame lets the entry's button take up the loaded video before it is tapped.
    w.world().Frames(1);
    return w.Tap(entry(kind).mButton.Get()) && w.RunUntil([] { return eng::AdVideoOverlay::VideoRoot(); }, 1);
  }
  // Waits for the overlay to go away, which happens after a full video as well as after one closed
  // early.
  bool WatchToTheEnd() {
    return w.RunUntil([] { return !eng::AdVideoOverlay::VideoRoot(); }, 30);
  }
};

TEST_F(SixStars, ThePriceClimbsByAThirtySecondOfTheWayToThreeHundredThousandPerUpgrade) {
  ConfigManager& cfg = *ConfigManager::mInstance;
  record::LevelUpSix* soldier = nullptr;
  // Points at the live record in the config, so the base prices written below are the ones Price
  // works with.
  for (record::LevelUpSix& r : cfg.mLevelUpSix)
    if (r.mID_Five == 105) soldier = &r;
  ASSERT_NE(soldier, nullptr);
  struct Case {
    int base, upgrades, price;
  };
  // One step is (300000 - base) / 32, so a base of 100000 climbs by 6250: 106250, 112500 and,
  // after 32, 300000. It goes on past that mark, to 350000 after 40. A base of 300000 has a step
  // of 0. Two billion upgrades would exceed an int, and the price stops at the largest one.
  for (const Case c : {Case{100000, 0, 100000}, Case{100000, 1, 106250}, Case{100000, 2, 112500},
                       Case{100000, 32, 300000}, Case{100000, 40, 350000}, Case{300000, 0, 300000},
                       Case{300000, 7, 300000}, Case{100000, 2000000000, std::numeric_limits<int>::max()}}) {
    soldier->mPrice = c.base;
    account::SetInt(key::Upgrade6(105), c.upgrades);
    EXPECT_EQ(LevelUpSix::Price(105), c.price) << c.base << " after " << c.upgrades;
  }
  account::Set(key::Upgrade6(105), "lots");
  soldier->mPrice = 100000;
  EXPECT_EQ(LevelUpSix::Price(105), 100000) << "a damaged count reads as none";
}

TEST_F(SixStars, AnEntryIsClosedOpenButTooDearOrOpenToBuy) {
  const int cell = Place(105);
  ASSERT_NE(cell, 0);
  const int price = LevelUpSix::Price(105);
  // One coin short is the nearest miss; the same entry opens below with exactly the price.
  w.SetCoins(price - 1);
  ASSERT_TRUE(Open());
  EXPECT_FALSE(Shown(entry(1).mBlack_Five));
  EXPECT_TRUE(Shown(entry(1).mBlack_Six));
  EXPECT_TRUE(Red(entry(1)));
  EXPECT_FALSE(entry(1).mButton->IsInteractable());
  EXPECT_EQ(entry(1).mMoney->text(), std::to_string(price));
  EXPECT_EQ(entry(1).UnlockSixText->text(),
            "UnLock At Level" + std::to_string(ConfigManager::mInstance->GetSixConfig(105)->mUnLockSix));
  w.world().Frames(2);
  EXPECT_EQ(entry(1).mAnimator->currentStateName(), "Idle");
  // No team of these kinds was placed, so their entries stay closed whatever the coins.
  for (int kind = 2; kind <= 7; ++kind) {
    EXPECT_TRUE(Shown(entry(kind).mBlack_Five)) << kind;
    EXPECT_FALSE(entry(kind).mButton->IsInteractable()) << kind;
  }

  w.SetCoins(price);
  // The panel is already open, so the changed coins are brought in by an explicit update.
  panel().UpdateUI();
  w.world().Frames(2);
  EXPECT_FALSE(Red(entry(1)));
  EXPECT_TRUE(entry(1).mButton->IsInteractable());
  EXPECT_FALSE(Shown(entry(1).mBlack_Six));
  EXPECT_EQ(entry(1).mAnimator->currentStateName(), "Show");

  // Two five-star soldiers: the entry upgrades the one that comes last among the teams.
  ASSERT_NE(Place(105), 0);
  panel().UpdateUI();
  // The loop keeps overwriting the pointer, so it ends on the last match in the team list.
  const RobotTeam* last = nullptr;
  for (const auto& ref : RobotTeamManager::mInstance->mTeamInBattleList)
    if (ref && ref->mTeamID == 105) last = ref.Get();
  EXPECT_EQ(entry(1).mRobotTeam.Get(), last);
}

TEST_F(SixStars, AWatchedVideoRaisesTheTeamToSixStarsInItsCellAndSavesCoinsAndCountWithIt) {
  const int cell = Place(105);
  ASSERT_NE(cell, 0);
  const int price = LevelUpSix::Price(105);
  // Fifty more than the price, so the coins left afterwards show that the price was taken once and
  // in full.
  w.SetCoins(price + 50);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(TapUpgrade(1));
  ASSERT_TRUE(WatchToTheEnd());
  w.world().Frames(2);

  EXPECT_FALSE(panel().isShowing());
  RobotTeam* six = w.grid().FindGrid(cell)->team();
  ASSERT_NE(six, nullptr);
  EXPECT_EQ(six->mTeamID, 106);
  EXPECT_TRUE(w.card().isShowing());
  EXPECT_EQ(w.card().mWhere, "Ascension");
  EXPECT_EQ(w.card().shownTeamId(), 106);
  EXPECT_EQ(w.Coins(), 50);
  EXPECT_EQ(EconomyWorld::Saved(key::kMoney), "50");
  EXPECT_EQ(EconomyWorld::Saved(key::Upgrade6(105)), "1");
  // The saved grid must name the six-star team with the same cell, so a reload finds it where the
  // five-star team stood.
  EXPECT_NE(EconomyWorld::Saved(key::kRobotTeamGrid).find("106:" + std::to_string(cell) + ","),
            std::string::npos);
  EXPECT_NE(EconomyWorld::LastInfo("SpendMoney").find(";Where:Upgrade6;Count:" + std::to_string(price)),
            std::string::npos);
  // The entry must already show the next price, since the saved count has gone from none to 1.
  EXPECT_EQ(entry(1).mMoney->text(), std::to_string(LevelUpSix::Price(105)));
  EXPECT_GT(LevelUpSix::Price(105), price);

  ASSERT_TRUE(w.ClaimCard());
  ASSERT_TRUE(Open());
  // The report expected below ends in ad:True, so a video has to be ready before the panel is
  // closed. Closing without buying is what is reported here.
  ASSERT_TRUE(w.RunUntil([] { return AdManager::VideoReady(); }, 10));  // the next video loaded
  w.world().Frames(1);
  ASSERT_TRUE(w.Tap(panel().mCloseButton.Get()));
  EXPECT_FALSE(panel().isShowing());
  EXPECT_EQ(EconomyWorld::LastInfo("videoshow"),
            "Type:RW;where:LevelUpSix;level:" + std::to_string(BattleTable::mInstance->mLevel) + ";ad:True");
}

TEST_F(SixStars, AVideoClosedEarlyOrCoinsGoneByItsEndChangeNothing) {
  const int cell = Place(105);
  ASSERT_NE(cell, 0);
  const int price = LevelUpSix::Price(105);
  for (const bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipped" : "coins spent meanwhile");
    w.SetCoins(price);
    // The panel may still be open from the first round, in which case opening it again is skipped.
    if (!panel().isShowing()) {
      ASSERT_TRUE(Open());
    }
    ASSERT_TRUE(TapUpgrade(1));
    if (skip) {
      w.world().Seconds(1);
      ASSERT_TRUE(w.Tap(eng::AdVideoOverlay::CloseButton()));
    } else {
      // The coins drop after the tap was accepted, so the price has to be checked a second time
      // when the video ends.
      account::SetInt(key::kMoney, price - 1);
    }
    ASSERT_TRUE(WatchToTheEnd());
    w.world().Frames(2);
    ASSERT_NE(w.grid().FindGrid(cell)->team(), nullptr);
    EXPECT_EQ(w.grid().FindGrid(cell)->team()->mTeamID, 105);
    // The count must not be written at all; a saved 0 would fail here too.
    EXPECT_EQ(EconomyWorld::Saved(key::Upgrade6(105)), "<absent>");
    // The skipped round keeps the full price. The other keeps price - 1, the amount the test
    // itself left, so nothing was taken.
    EXPECT_EQ(w.Coins(), skip ? price : price - 1);
  }
}

}  // namespace
}  // namespace gs::test
