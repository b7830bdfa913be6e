#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BossRobot.h"
#include "game/battle/RobotArcher6Star.h"
#include "game/battle/RobotSoldier6Star.h"
#include "game/battle/RobotSpear6Star.h"
#include "tests/game/battle/BossTestSupport.h"

using namespace gs;
using gs::test::kEnemyLayer;
using gs::test::kPlayerLayer;

namespace {

struct Champions : gs::test::BossBattleTest {
  Champions() { Row(101, 1e5f, 10, 1); }

  // A champion of `unit_id` in a player team facing the given enemy units, started with the
  // power rate, then held in place so distances stay as laid out.
  template <class T = BossBase>
  T* Champion(int unit_id, float power, std::initializer_list<RobotBase*> enemies,
              const eng::Vec3& at = eng::Vec3(0)) {
    BossBase* c = content::BuildChampion(unit_id);
    c->gameObject()->SetLayerRecursively(kPlayerLayer);
    c->transform()->SetPosition(at);
    RobotTeam* mine = TeamOf(kPlayerLayer, {c});
    mine->mEnemyTeamList = TeamListRef(teams, &RobotTeamManager::mEnemyTeamInBattleList);
    if (enemies.size() > 0) TeamOf(kEnemyLayer, enemies);
    world.Frames(1);
    c->mPowerUpRate = power;
    c->BattleStart();
    c->SetBodyKinematic(true);
    c->mIsMoveBySelf = false;
    c->mCurrentCD = 1e6f;
    return dynamic_cast<T*>(c);
  }
};

}  // namespace

// A volley is seven arrows, each at a freshly drawn living enemy, each dealing the falloff damage
// of its own distance at once. Figures from the unit row times the start grade; no chapter factor
// on the player's side; the rate column is the cool-down; the force is the layer-8 one.
TEST_F(Champions, VolleyOfSevenWithFalloffPerArrow) {
  config->mCurrentChapterConfig = ChapterConfig{"02", 2.2f, 1.8f, 80};
  Row(206, 16340, 6161, 2.4f);
  RobotBase* near = Post(101, kEnemyLayer, {2, 0, 0});                 // s = 4: full damage
  RobotBase* mid = Post(101, kEnemyLayer, {0, 0, std::sqrt(10.0f)});   // s = 10: x 0.55
  RobotBase* far = Post(101, kEnemyLayer, {-std::sqrt(20.0f), 0, 0});  // s = 20: x 0.1
  auto* archer = Champion<RobotArcher6Star>(206, 1.3f, {near, mid, far});
  ASSERT_NE(archer, nullptr);
  EXPECT_FLOAT_EQ(archer->mHP, 16340 * 1.3f);
  EXPECT_FLOAT_EQ(archer->mDamage, 6161 * 1.3f);
  EXPECT_FLOAT_EQ(archer->mAttackCD, 2.4f);
  EXPECT_FLOAT_EQ(archer->mForceFator, BossBase::kPlayerLayerForce);
  EXPECT_TRUE(archer->mRobotTeam->mIsSeparated) << "a six-star team never marches as a block";
  EXPECT_EQ(archer->enemyList().size(), 3u);
  EXPECT_EQ(archer->mFirePoint.size(), 3u);

  archer->AttackEnemy();
  EXPECT_FLOAT_EQ(archer->mCurrentCD, 2.4f);
  world.Seconds(1.2);
  const float per_arrow[3] = {6161 * 1.3f, 6161 * 1.3f * 0.55f, 6161 * 1.3f * 0.1f};
  RobotBase* targets[3] = {near, mid, far};
  int arrows = 0;
  for (int i = 0; i < 3; ++i) {
    const float lost = targets[i]->mHP - targets[i]->mCurrentHp;
    const float n = lost / per_arrow[i];
    EXPECT_NEAR(n, std::round(n), 1e-3f) << "target " << i << " lost " << lost;
    arrows += static_cast<int>(std::round(n));
  }
  EXPECT_EQ(arrows, 7);
  EXPECT_EQ(archer->fireIndex(), 7 % 3) << "fire points used in turn";

  // One more arrow on its own: its target spins for a second.
  archer->FireAnArrow();
  ASSERT_NE(archer->mAttackTarget.Get(), nullptr);
  EXPECT_FLOAT_EQ(archer->mAttackTarget->rotTime(), 1);
}

// An arrow that finds nobody alive is skipped, and the volley goes on.
TEST_F(Champions, VolleyGoesOnWhenNobodyIsLeft) {
  Row(206, 16340, 6161, 2.4f);
  RobotBase* only = Post(101, kEnemyLayer, {2, 0, 0});
  auto* archer = Champion<RobotArcher6Star>(206, 1, {only});
  only->IAmDead();
  archer->AttackEnemy();
  world.Seconds(1.2);
  EXPECT_EQ(archer->mAttackTarget.Get(), nullptr);
  EXPECT_EQ(archer->fireIndex(), 7 % 3);
}

namespace {
struct ThrowCase {
  int unit_id;
  float hp, damage, rate;
  float radius;
};
}  // namespace

// The bomber and mage champions throw one projectile at a living enemy; it lands after
// distance / 25 s and deals the thrower's falloff damage (fixed at the throw) to every enemy
// within its radius of the landing point, none to the thrower's side.
TEST_F(Champions, AreaThrowsHitTheOtherSideAroundTheTarget) {
  const ThrowCase cases[] = {{606, 12250, 11027, 2.4f, 4}, {706, 13890, 9911, 2.8f, 6}};
  float x = 0;
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.unit_id);
    x += 50;
    Row(c.unit_id, c.hp, c.damage, c.rate);
    const eng::Vec3 at(x, 0, 0);
    const eng::Vec3 target_at = at + eng::Vec3(3, 0, 0);  // s = 9: x (1.45 - 0.81) = 0.64
    RobotBase* target = Post(101, kEnemyLayer, target_at);
    RobotBase* inside = Post(101, kEnemyLayer, target_at + eng::Vec3(0, 0, c.radius - 1.5f));
    RobotBase* outside = Post(101, kEnemyLayer, target_at + eng::Vec3(0, 0, c.radius + 0.8f));
    RobotBase* friend_near = Post(101, kPlayerLayer, target_at + eng::Vec3(0, 0, -1.5f));
    BossBase* thrower = Champion(c.unit_id, 1, {target}, at);
    ASSERT_FALSE(events.Calls("SetCameraRadiusOffset").empty());
    EXPECT_EQ(events.Calls("SetCameraRadiusOffset").back(), "SetCameraRadiusOffset 3");
    thrower->AttackEnemy();
    EXPECT_FLOAT_EQ(thrower->mCurrentCD, c.rate);
    EXPECT_FLOAT_EQ(target->mCurrentHp, target->mHP) << "nothing before the landing";
    world.Seconds(0.4);
    const float expected = c.damage * 0.64f;
    EXPECT_NEAR(target->mHP - target->mCurrentHp, expected, 0.05f);
    EXPECT_NEAR(inside->mHP - inside->mCurrentHp, expected, 0.05f);
    EXPECT_FLOAT_EQ(outside->mCurrentHp, outside->mHP);
    EXPECT_FLOAT_EQ(friend_near->mCurrentHp, friend_near->mHP);
    EXPECT_FLOAT_EQ(thrower->mCurrentHp, thrower->mHP);
  }
}

namespace {
struct FallCase {
  int unit_id;
  bool pays;     // the fall adds the chapter's kill reward to the battle score
  bool at_once;  // gone at once; otherwise after its fall clip
};
}  // namespace

// Champions are not player units, so the soldier-class champions (soldier and warrior) and the
// giant's boss robot pay an enemy's kill reward into the score when they fall; the others pay
// nothing. All but the giant vanish at once.
TEST_F(Champions, FallsAndTheirKillReward) {
  config->mCurrentChapterConfig = ChapterConfig{"02", 2.2f, 1.8f, 80};
  const FallCase cases[] = {{106, true, true},  {406, true, true},  {206, false, true}, {306, false, true},
                            {606, false, true}, {706, false, true}, {506, true, false}};
  float x = 0;
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.unit_id);
    Row(c.unit_id, 1000, 10, 2);
    x += 10;
    BossBase* champion = Champion(c.unit_id, 1, {}, {x, 0, 0});
    table->mScore = 0;
    champion->TakeDamage(champion->mHP + 1);
    EXPECT_TRUE(champion->mIsDead);
    EXPECT_EQ(table->mScore, c.pays ? 80 : 0);
    EXPECT_EQ(champion->gameObject()->activeSelf(), !c.at_once);
    if (!c.at_once) {
      world.Seconds(2);
      EXPECT_FALSE(champion->gameObject()->activeSelf()) << "gone after the fall clip";
    }
  }
}

// The soldier and spear champions wait for an enemy to touch them; then each swing lands on its
// clip's events: the soldier's two fists (radius mAttackRange), the spear's box ahead.
TEST_F(Champions, MeleeChampionsStrikeOnlyAfterContact) {
  Row(106, 20420, 1634, 1.6f);
  Row(306, 14700, 2941, 1.5f);
  auto* soldier = Champion<RobotSoldier6Star>(106, 1, {});
  ASSERT_NE(soldier, nullptr);
  const eng::Vec3 left = soldier->mLeftPoint->position();
  RobotBase* foe = Post(101, kEnemyLayer, {left.x - 0.8f, 0, left.z + 0.5f});
  RobotBase* mate = Post(101, kPlayerLayer, {left.x - 0.8f, 0, left.z - 0.8f});
  RobotBase* far_foe = Post(101, kEnemyLayer, {left.x - 3.5f, 0, left.z});
  soldier->mIsAttacking = true;
  soldier->mCurrentCD = 0;
  world.Seconds(0.5);
  EXPECT_NE(soldier->mAnimator->currentStateName(), "Attack") << "no swing before contact";
  EXPECT_FLOAT_EQ(foe->mCurrentHp, foe->mHP);

  soldier->mEnemyInCollider = {foe};
  ASSERT_TRUE(RunToEvent(soldier->mAnimator.Get(), "BossAttack1Hit"));
  EXPECT_TRUE(soldier->mRigidbody->isKinematic());
  EXPECT_GT(soldier->mCurrentCD, 1.0f) << "the cool-down restarted with the swing";
  EXPECT_FLOAT_EQ(foe->mHP - foe->mCurrentHp, 1634);
  EXPECT_FLOAT_EQ(mate->mCurrentHp, mate->mHP);
  EXPECT_GT(mate->rotTime(), 0) << "a teammate in reach is thrown, not hurt";
  EXPECT_FLOAT_EQ(far_foe->mCurrentHp, far_foe->mHP);
  ASSERT_TRUE(RunToEvent(soldier->mAnimator.Get(), "BossAttackFinish"));
  EXPECT_FALSE(soldier->mRigidbody->isKinematic());

  // The spear's box turns with the champion: facing +x, a foe 2.5 m ahead is in it, one 1.2 m to
  // the side (beyond the half width 0.5) is not, though nearer.
  auto* spear = Champion<RobotSpear6Star>(306, 1, {}, {40, 0, 0});
  ASSERT_NE(spear, nullptr);
  spear->transform()->SetRotation(eng::LookRotation(eng::Vec3(1, 0, 0)));
  world.Frames(1);
  const eng::Vec3 box = spear->mLeftPoint->position();
  RobotBase* ahead = Post(101, kEnemyLayer, {box.x + 1.5f, 0, box.z});
  RobotBase* beside = Post(101, kEnemyLayer, {box.x, 0, box.z + 1.2f});
  spear->BossAttack1Hit();
  EXPECT_FLOAT_EQ(ahead->mHP - ahead->mCurrentHp, 2941);
  EXPECT_FLOAT_EQ(beside->mCurrentHp, beside->mHP);
}
