/*
 * Checks that the effect pools stay bounded during a battle and shrink back after it, and that the
 * chapter decides the enemy arrow pool and the look of the coin burst. BusyBattle overfills the
 * pools through the fixture's effect manager, and ReleaseBattle then has to bring them back to
 * their start size. The chapter tests write mChapter on the shared battle table and read the
 * result through the same manager.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "tests/game/battle/UnitTestSupport.h"

using namespace gs;
using gs::test::kPlayerLayer;

namespace {

using EffectPools = gs::test::UnitBattleTest;

// One busy battle: more shots than the pools hold, and many fallen units.
void BusyBattle(EffectManager& fx) {
  for (int i = 0; i < 130; ++i) fx.FireAnArrow({0, 0, 0}, {0, 0, 40}, true);
  for (int i = 0; i < 60; ++i) fx.FireABomb({0, 0, 0}, {0, 0, 40}, kPlayerLayer, 1, 6, 1, 2);
  for (int i = 0; i < 60; ++i) fx.FireAMagic({0, 0, 0}, {0, 0, 40}, kPlayerLayer, 1, 3, 2.5f, 6);
  for (int i = 0; i < 150; ++i) fx.CreateDeadDot({0.1f * i, 0, 0}, {});
}

}  // namespace

TEST_F(EffectPools, FullPoolsDropShotsAndResetToTheirStartSize) {
  BusyBattle(*fx);
  // Caps count the template, which is never fired.
  EXPECT_EQ(fx->mArcherArrowList.Count(), 100);
  EXPECT_EQ(fx->mArcherArrowList.InUseCount(), 99);
  EXPECT_EQ(fx->mBomberBombList.InUseCount(), 49);
  EXPECT_EQ(fx->mMagicBallList.InUseCount(), 49);
  // 130 arrows against 99 usable ones drop 31; 60 bombs and 60 magic balls against 49 usable each
  // drop 11 and 11.
  EXPECT_EQ(fx->droppedShots(), 31 + 11 + 11);
  EXPECT_EQ(fx->mDeadDotList.Count(), 150);  // marks have no cap; the template is used too

  fx->ReleaseBattle();
  EXPECT_EQ(fx->mArcherArrowList.Count(), 61);
  EXPECT_EQ(fx->mArcherArrowChapter2List.Count(), 61);
  EXPECT_EQ(fx->mBomberBombList.Count(), 21);
  EXPECT_EQ(fx->mMagicBallList.Count(), 21);
  EXPECT_EQ(fx->mDeadDotList.Count(), 101);
  for (int i = 0; i < fx->mArcherArrowList.Count(); ++i) {
    ArcherArrow* a = fx->mArcherArrowList.At(i);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->mIsInUse);
    EXPECT_FALSE(a->gameObject()->activeSelf());
  }
  EXPECT_EQ(fx->mDeadDotList.InUseCount(), 0);
}

TEST_F(EffectPools, ObjectCountStaysFlatOverManyBattles) {
  size_t after_first = 0;
  for (int battle = 0; battle < 50; ++battle) {
    BusyBattle(*fx);
    world.Seconds(0.2);  // some projectiles in flight when the battle is released
    fx->ReleaseBattle();
    world.Frames(1);  // destruction happens at the end of the frame
    // The baseline is taken after a full battle and its release, so released state is compared
    // with released state; objects left behind by a battle would add up over the other 49.
    if (battle == 0) after_first = eng::ObjectRegistry::LiveCount();
  }
  EXPECT_EQ(eng::ObjectRegistry::LiveCount(), after_first);
  EXPECT_EQ(fx->mArcherArrowList.Count(), 61);
}

TEST_F(EffectPools, EnemyArrowsUseTheChapterTwoPoolOnlyInChapterTwo) {
  table->mChapter = "02";
  fx->FireAnArrow({0, 0, 0}, {0, 0, 20}, false);
  fx->FireAnArrow({0, 0, 0}, {0, 0, 20}, true);
  EXPECT_EQ(fx->mArcherArrowChapter2List.InUseCount(), 1);
  EXPECT_EQ(fx->mArcherArrowList.InUseCount(), 1);
  // No frame runs between the shots, so the counts add up: the enemy arrow of chapter 03 raises
  // the plain pool from 1 to 2 and leaves the other at 1.
  table->mChapter = "03";
  fx->FireAnArrow({0, 0, 0}, {0, 0, 20}, false);
  EXPECT_EQ(fx->mArcherArrowChapter2List.InUseCount(), 1);
  EXPECT_EQ(fx->mArcherArrowList.InUseCount(), 2);
}

TEST_F(EffectPools, CoinBurstLookFollowsTheChapter) {
  const struct {
    const char* chapter;
    int material;
  } cases[] = {{"01", 0}, {"03", 0}, {"04", 1}, {"05", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chapter);
    table->mChapter = c.chapter;
    fx->CheckChapter();
    EXPECT_EQ(fx->mGetScoreRenderer->mLook.mColor,
              fx->mGetScoreChapter[static_cast<size_t>(c.material)].mColor);
  }
}
