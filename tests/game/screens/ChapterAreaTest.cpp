// The chapter switcher and the stage map on the real main screen, through the pointer.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/flow/MainUI.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/MainPanel.h"
#include "game/screens/MainUIChapterArea.h"
#include "game/screens/StageInfoPanel.h"
#include "tests/support/GameScenario.h"

namespace gs::test {
namespace {

// A player in chapter `chapter` at its level `chapter_level`, past the first tutorial.
struct ChapterWorld {
  // Started from the constructor body, after all account values have been saved.
  GameScenario game;
  // The account level runs across chapters: the tests in chapter 02 pass 80 plus the chapter
  // level, so 99 goes with 19 and 91 with 11. Chapter 01 counts as finished at 81 when it is not
  // the current one, and chapter 02 falls back to 1.
  ChapterWorld(int level, const std::string& chapter, int chapter_level) {
    game.Save("Account.Level", std::to_string(level))
        .Save("Account.CurrentChapter", chapter)
        .Save("Account.Chapter01Level", chapter == "01" ? std::to_string(chapter_level) : "81")
        .Save("Account.Chapter02Level", chapter == "02" ? std::to_string(chapter_level) : "1")
        .Save("Account.CourceShow", "1")
        .Save("Account.SubLevel6LastTime", "20990101000000");
    ok = game.Start();
    // An open daily panel could cover the buttons that the tests tap, so it is closed if there is
    // one.
    if (DailyPanel* daily = game.ui().mDailyPanel.Get()) daily->HidePanel();
  }
  // Keeps the result of Start, because a constructor cannot return it; the tests assert it before
  // touching the screen. The initial false is applied before the constructor body runs, so it does
  // not overwrite the result.
  bool ok = false;
  MainUIChapterArea& area() { return *game.ui().mMainPanel->mMainUIChapterArea; }
  MainUIChapterItem& item(int i) { return *area().mMainUIChapterItemList.at(i); }
  // Takes the parents into account as well, so an active root under a hidden parent counts as
  // hidden.
  bool AreaShown() { return area().mCurrentRoot->activeInHierarchy(); }
};

TEST(ChapterArea, HiddenBeforeTheSecondChapterOpensThenTheCurrentChapterCallsForAttention) {
  // One level below the 99 at which the next test finds the area shown, so the two together fix
  // the exact threshold.
  ChapterWorld before(98, "02", 18);
  ASSERT_TRUE(before.ok);
  EXPECT_FALSE(before.AreaShown());
  EXPECT_FALSE(GameScenario::Reachable(before.area().mCurrentButton.Get()));
}

TEST(ChapterArea, TheItemsShowTheirFacesAndTheCurrentChapterOnlyHidesTheArea) {
  ChapterWorld w(99, "02", 19);
  ASSERT_TRUE(w.ok);
  MainUIChapterArea& area = w.area();
  ASSERT_TRUE(w.AreaShown());
  EXPECT_EQ(area.mCurrentChapterText->text(), "02");
  // The same flag is down at the end of the switching test, after the player has moved to chapter
  // 01.
  EXPECT_TRUE(area.mCurrentChapterAnimator->GetBool("ChangeChapter"));
  ASSERT_TRUE(w.game.Tap(area.mCurrentButton.Get()));
  ASSERT_TRUE(area.isRowShowing());
  // Items count from zero: 0 is chapter 01, open but not current, 1 is the current chapter 02, and
  // 5 is still closed.
  EXPECT_EQ(w.item(0).shownFace(), "unlock");
  EXPECT_EQ(w.item(1).shownFace(), "select");
  EXPECT_EQ(w.item(5).shownFace(), "lock");
  EXPECT_EQ(w.item(1).ChapterName(), "02");

  ASSERT_TRUE(w.game.Tap(w.item(1).mButton.Get()));
  EXPECT_FALSE(area.isRowShowing());
  EXPECT_TRUE(w.AreaShown());
  // Choosing the current chapter must not start a battle or record a switch, unlike choosing
  // another one.
  EXPECT_FALSE(w.game.ui().IsNextBattleRunning());
  EXPECT_FALSE(account::Has("Account.ChangeChapter"));

  // Left alone, the open row goes after three seconds.
  ASSERT_TRUE(w.game.Tap(area.mCurrentButton.Get()));
  // 2.9 and then 3.1 seconds after the tap enclose the three second limit.
  w.game.world().Seconds(2.9);
  EXPECT_TRUE(area.isRowShowing());
  w.game.world().Seconds(0.2);
  EXPECT_FALSE(area.isRowShowing());
}

TEST(ChapterArea, ALockedChapterShowsItsTipForTwoAndAHalfSecondsAndTheAreaGoesAtThree) {
  ChapterWorld w(99, "02", 19);
  ASSERT_TRUE(w.ok);
  MainUIChapterArea& area = w.area();
  ASSERT_TRUE(w.game.Tap(area.mCurrentButton.Get()));
  w.game.world().Seconds(2);  // the tip's own three seconds restart the area's
  MainUIChapterItem& locked = w.item(5);
  ASSERT_TRUE(w.game.Tap(locked.mButton.Get()));
  ASSERT_TRUE(area.isTipShowing());
  const float item_x = locked.mRect->transform()->position().x;
  EXPECT_NEAR(area.mUnlockTipRoot->transform()->position().x,
              item_x + 0.25f * locked.mRect->GetScreenRect().z, 0.5f);
  // 2.4 and then 2.6 seconds after the tap enclose the tip's two and a half seconds.
  w.game.world().Seconds(2.4);
  EXPECT_TRUE(area.isTipShowing());
  w.game.world().Seconds(0.2);
  EXPECT_FALSE(area.isTipShowing());
  // The row was opened 4.6 seconds ago, so it is only still here because the tap on the locked
  // item restarted its time. After the next half second, 3.1 seconds have passed since that tap.
  EXPECT_TRUE(area.isRowShowing());
  w.game.world().Seconds(0.5);
  EXPECT_FALSE(area.isRowShowing());
  EXPECT_FALSE(w.game.ui().IsNextBattleRunning());
}

TEST(ChapterArea, AnotherChapterIsSwitchedToAndRemembered) {
  ChapterWorld w(99, "02", 19);
  ASSERT_TRUE(w.ok);
  ASSERT_TRUE(w.game.Tap(w.area().mCurrentButton.Get()));
  ASSERT_TRUE(w.game.Tap(w.item(0).mButton.Get()));
  // The switch is recorded at the tap, while the chapter itself is checked only once the next
  // battle sequence has ended.
  EXPECT_EQ(GameScenario::Saved("Account.ChangeChapter"), "1");
  ASSERT_TRUE(w.game.ui().IsNextBattleRunning());
  ASSERT_TRUE(w.game.RunUntil([&] { return !w.game.ui().IsNextBattleRunning(); }, 5));
  EXPECT_EQ(BattleTable::mInstance->mChapter, "01");
  // This is the level saved for chapter 01, so the switch resumes that chapter and does not carry
  // over the 19 from chapter 02.
  EXPECT_EQ(BattleTable::mInstance->mChapterLevel, 81);
  EXPECT_EQ(GameScenario::Saved("Account.CurrentChapter"), "01");
  // The two faces have changed places without the row being opened again.
  EXPECT_EQ(w.item(0).shownFace(), "select");
  EXPECT_EQ(w.item(1).shownFace(), "unlock");
  EXPECT_FALSE(w.area().mCurrentChapterAnimator->GetBool("ChangeChapter"));
}

TEST(StageMap, ShowsTheStretchToTheNextBossWithThePassedDotsAndTheSword) {
  ChapterWorld w(94, "02", 14);
  ASSERT_TRUE(w.ok);
  StageInfoPanel& map = *w.game.ui().mStageInfoPanel;
  const ConfigManager& cfg = *ConfigManager::mInstance;
  // The stage numbers count from zero while the titles count from one, so 10 and 19 appear as 11
  // and 20. The dot checks below depend on this stretch, hence the assertions.
  ASSERT_EQ(cfg.mCurrentBossStartStage, 10);
  ASSERT_EQ(cfg.mCurrentBossStage, 19);
  ASSERT_TRUE(map.mA->activeInHierarchy());
  EXPECT_EQ(map.mLevelDotTitle->text(), "11");
  EXPECT_EQ(map.mBossDotTitle->text(), "20");
  int shown = 0;
  for (size_t i = 0; i < map.mStageDotList.size(); ++i) {
    eng::Image& dot = *map.mStageDotList[i];
    // The list may hold more dots than the stretch needs; the unused ones are inactive and are not
    // counted.
    if (!dot.gameObject()->activeSelf()) continue;
    ++shown;
    const bool passed = i < 2;  // levels 12 and 13
    // Checks both directions at once: a passed dot must not have the lock colour, and one still
    // ahead must have it.
    EXPECT_EQ(dot.color() == map.mLockColor, !passed) << i;
  }
  // Levels 12 to 19 lie between the two titled dots.
  EXPECT_EQ(shown, 8);
  EXPECT_FALSE(map.mLevelDot->color() == map.mLockColor);
  w.game.world().Frames(1);
  // Index 2 is level 14, the one being played: the first dot that is not passed.
  EXPECT_NEAR(map.mSowrd->transform()->position().x, map.mStageDotList[2]->transform()->position().x, 0.5f);
}

TEST(StageMap, TheStartDotIsUnreachedOnTheFirstLevelAfterABoss) {
  ChapterWorld w(91, "02", 11);
  ASSERT_TRUE(w.ok);
  StageInfoPanel& map = *w.game.ui().mStageInfoPanel;
  // Level 11 is the start dot itself and is still being played, so it keeps the lock colour. At
  // level 14 the same dot is already lit.
  EXPECT_TRUE(map.mLevelDot->color() == map.mLockColor);
  // The sword's position is read only after a further frame, here as in the test above.
  w.game.world().Frames(1);
  EXPECT_NEAR(map.mSowrd->transform()->position().x, map.mLevelDot->transform()->position().x, 0.5f);
}

}  // namespace
}  // namespace gs::test
