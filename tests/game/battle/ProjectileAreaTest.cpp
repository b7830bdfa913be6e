/*
 * Follows bombs, magic balls and arrows from the throw to the landing and checks who loses hit
 * points, who is pushed and when a projectile is free again. SetUp stands two enemies and one unit
 * of the thrower's side around a landing point and lets them settle; the area tests then throw at
 * that point and step the world past the landing. Flight time is the distance at 25 m/s.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/battle/RobotBomber.h"
#include "game/battle/RobotMagic.h"
#include "tests/game/battle/UnitTestSupport.h"

using namespace gs;
using gs::test::kEnemyLayer;
using gs::test::kPlayerLayer;

namespace {

struct ProjectileArea : gs::test::UnitBattleTest {
  RobotBase* nearFoe = nullptr;   // 1 m from the landing point
  RobotBase* farFoe = nullptr;    // 3 m away: outside a 2 m blast
  RobotBase* friendly = nullptr;  // on the thrower's side, right at the landing point
  const eng::Vec3 land{0, 0, 10};

  void SetUp() override {
    Row(101, 1000, 20, 1);
    nearFoe = Spawn(101, kEnemyLayer, land + eng::Vec3(1, 0, 0));
    farFoe = Spawn(101, kEnemyLayer, land + eng::Vec3(-3, 0, 0));
    // At 0.6 m this unit is inside the blasts used below, so its full hit points show the check of
    // sides and not a miss.
    friendly = Spawn(101, kPlayerLayer, land + eng::Vec3(0, 0, 0.6f));
    for (RobotBase* u : {nearFoe, farFoe, friendly}) Free(u);
    world.Seconds(0.3);  // settle on the ground
  }
};

}  // namespace

TEST_F(ProjectileArea, BombHurtsAndThrowsBackOnlyEnemiesInsideItsRadius) {
  fx->FireABomb(land + eng::Vec3(0, 0, -25), land, kPlayerLayer, 50, RobotBomber::kScale,
                RobotBomber::kExplosionScale, RobotBomber::kRadius);
  world.Seconds(0.9);
  EXPECT_FLOAT_EQ(nearFoe->mCurrentHp, 1000);  // still in the air: 25 m take 1 s
  world.Seconds(0.25);
  EXPECT_FLOAT_EQ(nearFoe->mCurrentHp, 950);
  EXPECT_FLOAT_EQ(farFoe->mCurrentHp, 1000);
  EXPECT_FLOAT_EQ(friendly->mCurrentHp, 1000);
  world.Frames(2);
  EXPECT_GT(nearFoe->mRigidbody->velocity().x, 0.5f);  // thrown away from the blast (+x)
  EXPECT_EQ(fx->mBomberBombList.InUseCount(), 0);
}

TEST_F(ProjectileArea, MagicBallHurtsEnemiesInsideItsRadiusWithoutAPush) {
  fx->FireAMagic(land + eng::Vec3(0, 0, -5), land, kPlayerLayer, 40, RobotMagic::kScale,
                 RobotMagic::kExplosionScale, 6);
  // 5 m at 25 m/s take 0.2 s, so the ball has landed by now.
  world.Seconds(0.4);
  EXPECT_FLOAT_EQ(nearFoe->mCurrentHp, 960);
  EXPECT_FLOAT_EQ(farFoe->mCurrentHp, 960);  // 3 m is inside a 6 m ball
  EXPECT_FLOAT_EQ(friendly->mCurrentHp, 1000);
  EXPECT_LT(std::abs(nearFoe->mRigidbody->velocity().x), 0.1f);
}

TEST_F(ProjectileArea, DamageIsFixedAtTheThrowEvenIfTheThrowerFalls) {
  Row(601, 100, 150, 1);
  auto* bomber = Spawn<RobotBomber>(601, kPlayerLayer, land + eng::Vec3(0, 0, -1.5f));
  bomber->mAttackTarget = nearFoe;
  // A ranged unit with a stale lock picks a target again instead of attacking, so the lock is
  // stamped now to make the next call throw.
  bomber->mLastLockTargetTime = eng::Time::time();
  bomber->AttackEnemy();
  bomber->IAmDead();
  world.Seconds(0.5);
  // Squared distance 1 + 2.25 is inside full damage.
  EXPECT_FLOAT_EQ(nearFoe->mCurrentHp, 850);
  EXPECT_FLOAT_EQ(friendly->mCurrentHp, 1000);
}

TEST_F(ProjectileArea, FlightTimeFollowsTheDistance) {
  ArcherArrow* far = fx->mArcherArrowList.Take();
  far->FireAnArrow({0, 0, 0}, {25, 0, 0}, 1);
  ArcherArrow* near = fx->mArcherArrowList.Take();
  near->FireAnArrow({0, 0, 0}, {0, 0, 5}, 1);
  EXPECT_FLOAT_EQ(far->flyTime(), 1.0f);
  EXPECT_FLOAT_EQ(near->flyTime(), 0.2f);
  // The 0.2 s flight is over by then and the 1 s flight is halfway, high on its arc; 0.6 s later,
  // at 1.1 s, both have landed.
  world.Seconds(0.5);
  EXPECT_TRUE(far->mIsInUse);
  EXPECT_GT(far->transform()->position().y, 1.0f);  // up on its arc
  EXPECT_FALSE(near->mIsInUse);
  world.Seconds(0.6);
  EXPECT_FALSE(far->mIsInUse);
  EXPECT_FALSE(far->gameObject()->activeSelf());
}
