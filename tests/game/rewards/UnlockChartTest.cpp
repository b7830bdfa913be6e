// The unlock chart on the real main screen after a win that unlocked a kind: entries lit for the
// kinds the player has, tinted with the lock colour for the others, the newcomer's animation, the
// chapter entry, and the chapter guide when the chart closes at the level that opens chapter 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/screens/MainPanel.h"
#include "tests/game/flow/LoopTestSupport.h"

namespace gs::test {
namespace {

struct UnlockChart : ::testing::Test {
  LoopWorld w;
  UnlockTeamPanel& chart() { return *w.ui().mUnlockTeamPanel; }
  void SetUp() override {
    ASSERT_TRUE(w.ready());
    ASSERT_TRUE(w.ClaimCard());
    w.PutTutorialAway();  // panels open one at a time: the chart waits for a clear screen
    w.world().Frames(1);
  }
  // What a win leaves for the main screen: the newcomer unlocked and waiting for the chart.
  void WinUnlocking(std::vector<int> had, int newcomer) {
    had.push_back(newcomer);
    RobotTeamManager::mInstance->mUnlockTeam = had;
    w.ui().mIsUnlockTeam = true;
    w.ui().mUnlockTeamID = newcomer;
    w.ui().CheckUnlock();
    w.world().Frames(30);  // the ring's entrance is over
  }
  bool Lit(int entry) {
    const eng::Color white(1, 1, 1, 1);
    const bool mask = chart().mTeamMaskList[entry]->color() == white;
    EXPECT_EQ(chart().mTeamIconList[entry]->color() == white, mask) << entry;
    EXPECT_EQ(chart().mTeamNameList[entry]->color() == white, mask) << entry;
    EXPECT_EQ(chart().mTeamNameOutlineList[entry]->enabled(), mask) << entry;
    if (entry < UnlockTeamPanel::kChapterEntry) {
      EXPECT_EQ(chart().mTeamStarList[entry]->color() == white, mask) << entry;
    }
    if (!mask) {
      EXPECT_EQ(chart().mTeamMaskList[entry]->color(), chart().mLockColor) << entry;
    }
    return mask;
  }
};

TEST_F(UnlockChart, TheKindsThePlayerHasAreLitTheOthersDimmedAndTheNewcomersAnimationPlays) {
  struct Case {
    std::vector<int> had;
    int newcomer;
    bool chapter_open;
    std::vector<bool> lit;  // entries 1..7
  };
  const Case cases[] = {
      {{101, 201, 301}, 401, false, {true, true, true, false, false, false, false}},
      {{101, 201, 301, 401, 501, 601}, 701, true, {true, true, true, true, true, true, true}},
      {{101}, 201, false, {true, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newcomer);
    if (c.chapter_open)
      account::Set(key::kUnLockChapter, "02");
    else
      account::Remove(key::kUnLockChapter);
    WinUnlocking(c.had, c.newcomer);
    ASSERT_TRUE(chart().isShowing());
    EXPECT_FALSE(w.ui().mMainPanel->gameObject()->activeSelf());
    for (int entry = 1; entry <= UnlockTeamPanel::kChapterEntry; ++entry)
      EXPECT_EQ(Lit(entry), c.lit[static_cast<size_t>(entry - 1)]) << "entry " << entry;
    EXPECT_EQ(chart().mAnimator->currentStateName(), "Lit" + std::to_string(c.newcomer));
    ASSERT_TRUE(w.Tap(chart().mBackButton.Get()));
    EXPECT_FALSE(chart().isShowing());
    EXPECT_TRUE(w.ui().mMainPanel->gameObject()->activeSelf());
  }
}

TEST_F(UnlockChart, ClosingAtTheLevelThatOpensChapterTwoRunsTheChapterGuide) {
  BattleTable& table = *BattleTable::mInstance;
  for (const bool at_chapter_level : {false, true}) {
    SCOPED_TRACE(at_chapter_level);
    table.mLevel = at_chapter_level ? table.mUnlockChapter02Level : table.mUnlockChapter02Level - 1;
    WinUnlocking({101}, 201);
    w.ui().mText->SetText("");
    ASSERT_TRUE(w.Tap(chart().mBackButton.Get()));
    // The guide writes the stage line each time it runs.
    EXPECT_EQ(w.ui().mText->text().rfind("StageName", 0) == 0, at_chapter_level) << w.ui().mText->text();
  }
}

}  // namespace
}  // namespace gs::test
