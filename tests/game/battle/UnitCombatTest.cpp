/*
 * Checks units in combat: ranged damage and its visible arrow, the new pick for a stale target,
 * melee on contact, death and its reward, and the defaults of a unit with no table row. Rows are
 * written before the spawn, since a unit takes its figures from them; a test then calls an attack
 * or damage method directly, or frees the units and lets the world run. Score, arrows and ground
 * marks are read from the fixture's shared table and effect manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/log/Log.h"
#include "game/battle/RobotArcher.h"
#include "tests/game/battle/UnitTestSupport.h"

using namespace gs;
using gs::test::kEnemyLayer;
using gs::test::kPlayerLayer;

namespace {

using UnitCombat = gs::test::UnitBattleTest;

struct FalloffCase {
  float squared_distance;
  float expected_damage;  // of a 100-damage archer
  bool arrow_shown;
};

}  // namespace

// The sloping part loses 0.09 of the damage per square metre. It meets full damage at 5 and a
// tenth at 15, so the cases 4.9 and 15.1 sit just outside it.
TEST_F(UnitCombat, RangedDamageFallsOffWithSquaredDistance) {
  Row(201, 100, 100, 1);
  Row(101, 1000, 20, 1);
  const FalloffCase cases[] = {
      {1.0f, 100, false},                     // point blank: no visible arrow under distance 2
      {4.9f, 100, true},  {10.0f, 55, true},  // 100 x (1.45 - 0.9)
      {12.0f, 37, true},                      // 100 x (1.45 - 1.08)
      {15.1f, 10, true},                      // a tenth beyond 15
  };
  float x = 0;
  for (const FalloffCase& c : cases) {
    SCOPED_TRACE(c.squared_distance);
    x += 20;  // each pair far from the others
    auto* archer = Spawn<RobotArcher>(201, kPlayerLayer, {x, 0, 0});
    RobotBase* target = Spawn(101, kEnemyLayer, {x + std::sqrt(c.squared_distance), 0, 0});
    archer->mAttackTarget = target;
    archer->mLastLockTargetTime = eng::Time::time();
    // No frame runs between the cases, so arrows of earlier ones are still in the air and the
    // difference is what counts.
    const int flying = fx->mArcherArrowList.InUseCount();
    archer->AttackEnemy();
    // The damage is there before a frame has run: it falls with the attack, not with the arrow's
    // landing.
    EXPECT_NEAR(target->mCurrentHp, 1000 - c.expected_damage, 0.01f);
    EXPECT_EQ(fx->mArcherArrowList.InUseCount() - flying, c.arrow_shown ? 1 : 0);
  }
}

TEST_F(UnitCombat, RangedUnitRepicksInsteadOfShootingAtAStaleTarget) {
  Row(201, 100, 100, 1);
  Row(101, 1000, 20, 1);
  auto* archer = Spawn<RobotArcher>(201, kPlayerLayer, {0, 0, 0});
  RobotBase* target = Spawn(101, kEnemyLayer, {1, 0, 0});
  archer->mEnemyList = {target};
  archer->mAttackTarget = target;
  // A lock 3.5 s old is stale. The first attack picks again from mEnemyList, where the same unit
  // is the sole entry, and renews the lock, so the second one shoots and takes the full 100 at
  // distance 1.
  archer->mLastLockTargetTime = eng::Time::time() - 3.5f;
  archer->AttackEnemy();
  EXPECT_FLOAT_EQ(target->mCurrentHp, 1000);  // this attack only re-picked
  EXPECT_EQ(archer->mAttackTarget.Get(), target);
  archer->AttackEnemy();
  EXPECT_FLOAT_EQ(target->mCurrentHp, 900);
}

TEST_F(UnitCombat, MeleeContactKillsTheEnemyAndPaysTheChapterReward) {
  config->mCurrentChapterConfig = ChapterConfig{"02", 2.2f, 1.8f, 80};
  Row(101, 1000, 150, 2);  // player: 150 a strike, two strikes a second
  Row(102, 100, 10, 1);    // enemy: 220 hit points and 18 damage in chapter 2
  RobotBase* mine = Spawn(101, kPlayerLayer, {-1.5f, 0, 0});
  RobotBase* foe = Spawn(102, kEnemyLayer, {1.5f, 0, 0});
  EXPECT_FLOAT_EQ(foe->mHP, 220);
  EXPECT_FLOAT_EQ(foe->mDamage, 18);
  EXPECT_FLOAT_EQ(mine->mHP, 1000);  // chapter factors are for the enemy only
  mine->mTarget = foe->transform();
  foe->mTarget = mine->transform();
  Free(mine);
  Free(foe);
  world.Seconds(5);

  EXPECT_TRUE(foe->mIsDead);
  EXPECT_FALSE(foe->gameObject()->activeSelf());
  EXPECT_FALSE(mine->mIsDead);
  EXPECT_EQ(table->mScore, 80);
  EXPECT_EQ(events.Calls("KillReward"), std::vector<std::string>{"KillReward 80"});
  // The foe struck at most a few times before it fell: 18 a strike.
  EXPECT_LT(mine->mCurrentHp, 1000);
  // A remainder of 0 means the loss is made of whole strikes, each 10 x 1.8 = 18.
  EXPECT_EQ(std::fmod(1000 - mine->mCurrentHp, 18.0f), 0.0f);
  EXPECT_EQ(fx->mDeadDotList.InUseCount(), 1);
}

TEST_F(UnitCombat, PlayerUnitDeathPaysNothingAndMarksTheGround) {
  Row(101, 100, 20, 1);
  RobotBase* mine = Spawn(101, kPlayerLayer, {0, 0, 0});
  mine->TakeDamage(100);
  EXPECT_FALSE(mine->mIsDead);  // exactly 0 left is still alive
  mine->TakeDamage(0.5f);
  EXPECT_TRUE(mine->mIsDead);
  EXPECT_EQ(table->mScore, 0);
  ASSERT_EQ(fx->mDeadDotList.InUseCount(), 1);
  DeadDot* dot = fx->mDeadDotList.At(0);
  EXPECT_NEAR(dot->transform()->position().y, mine->position().y + dot->mOffset.y, 1e-4f);
}

TEST_F(UnitCombat, UnitsOfOneSideNeverFightEachOther) {
  Row(101, 100, 20, 1);
  RobotBase* a = Spawn(101, kPlayerLayer, {-1, 0, 0});
  RobotBase* b = Spawn(101, kPlayerLayer, {1, 0, 0});
  a->mTarget = b->transform();
  b->mTarget = a->transform();
  Free(a);
  Free(b);
  world.Seconds(3);
  // Contact has to be shown first: had the units stayed apart, empty collider lists and full hit
  // points would prove nothing.
  EXPECT_LT(glm::distance(a->position(), b->position()), 1.0f);  // they did shove into each other
  EXPECT_TRUE(a->mEnemyInCollider.empty());
  EXPECT_TRUE(b->mEnemyInCollider.empty());
  EXPECT_FLOAT_EQ(a->mCurrentHp, 100);
  EXPECT_FLOAT_EQ(b->mCurrentHp, 100);
}

TEST_F(UnitCombat, UnitWithoutTableRowKeepsTheDefaultsAndLogsOnce) {
  int lines = 0;
  eng::Log::SetForceEnabled(true);
  eng::Log::SetCaptureForTesting([&](eng::LogLevel, std::string_view text) {
    if (text.find("unit 9917") != std::string_view::npos) ++lines;
  });
  // Two units share the missing id, so one log line per spawn would count 2.
  RobotBase* a = Spawn(9917, kEnemyLayer, {0, 0, 0}, RobotUnitType::soldier);
  RobotBase* b = Spawn(9917, kEnemyLayer, {5, 0, 0}, RobotUnitType::soldier);
  // The handler refers to the local counter, so it has to be removed before the test returns.
  eng::Log::SetCaptureForTesting({});
  eng::Log::SetForceEnabled(false);
  for (RobotBase* u : {a, b}) {
    EXPECT_FLOAT_EQ(u->mHP, 100);
    EXPECT_FLOAT_EQ(u->mCurrentHp, 100);
    EXPECT_FLOAT_EQ(u->mDamage, 20);
    EXPECT_FLOAT_EQ(u->mAttackCD, 1);
  }
  EXPECT_EQ(lines, 1);
}
