/*
 * Deals ranged damage on a timer rather than by contact. BattleStart takes a snapshot of the enemy
 * units and picks a target; from then on an attack goes through AimAtTarget, which either yields a
 * target and its damage or spends the turn on choosing anew. Picks drop the fallen from the
 * snapshot, and units that join the enemy later are not in it.
 */
#include "game/battle/RobotArcher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/RobotTeam.h"

namespace gs {

// s is a squared distance, so 15 is about 3.9 m. At s = 10 the factor is 1.45 - 0.9 = 0.55; the
// slope meets the flat parts at 1 for s = 5 and 0.1 for s = 15, so the damage has no jump.
float RobotArcher::FalloffDamage(float damage, float s) {
  if (s <= 5) return damage;
  if (s <= 15) return damage * (1.45f - 0.09f * s);
  return damage * 0.1f;
}

void RobotArcher::BattleStart() {
  RobotBase::BattleStart();
  // The base class waits for a contact to set this; an archer shoots without one.
  mIsAttacking = true;
  mEnemyList = EnemyUnitsOf(mRobotTeam.Get());
  mCurrentCD = eng::Random::Range(0.1f, 0.3f);
  FindAttackTarget();
}

std::vector<eng::Ref<RobotBase>> RobotArcher::EnemyUnitsOf(const RobotTeam* team) {
  std::vector<eng::Ref<RobotBase>> units;
  if (team)
    for (const auto& enemy_ref : team->enemyTeams())
      if (RobotTeam* enemy = enemy_ref.Get())
        for (const auto& unit : enemy->mRobotList) units.push_back(unit);
  return units;
}

RobotBase* RobotArcher::DrawLivingEnemy(std::vector<eng::Ref<RobotBase>>& enemies) {
  std::erase_if(enemies, [](const eng::Ref<RobotBase>& r) {
    const RobotBase* u = r.Get();
    return !u || u->mIsDead;
  });
  if (enemies.empty()) return nullptr;
  return enemies[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(enemies.size())))].Get();
}

void RobotArcher::FindAttackTarget() {
  RobotBase* target = DrawLivingEnemy(mEnemyList);
  if (!target) {
    mAttackTarget.Reset();
    return;
  }
  mAttackTarget = target;
  mLastLockTargetTime = eng::Time::time();
}

RobotBase* RobotArcher::AimAtTarget(float& damage_out) {
  // Restarted before the checks, so a re-pick costs a full cool-down just as a shot does.
  mCurrentCD = mAttackCD;
  RobotBase* target = mAttackTarget.Get();
  if (!target || target->mIsDead || eng::Time::time() - mLastLockTargetTime > kRelockSeconds) {
    FindAttackTarget();
    return nullptr;
  }
  const eng::Vec3 d = target->position() - position();
  damage_out = FalloffDamage(mDamage, glm::dot(d, d));
  return target;
}

void RobotArcher::AttackEnemy() {
  float damage = 0;
  RobotBase* target = AimAtTarget(damage);
  if (!target) return;
  mArrowStart = position();
  mArrowFinish = target->position();
  const eng::Vec3 d = mArrowFinish - mArrowStart;
  // Below 2 m no arrow is shown, but the damage still lands.
  if (glm::dot(d, d) >= 4)
    if (BattleEvents* ev = BattleEvents::Current()) {
      const eng::Transform* fire = mFirePoint.Get();
      ev->FireAnArrow(fire ? fire->position() : mArrowStart, mArrowFinish, mIsPlayer);
    }
  PlayAnim("attack");
  target->TakeDamage(damage);
}

void RobotArcher::ReleaseBattle() {
  mEnemyList.clear();
  mEnemyList.shrink_to_fit();
  RobotBase::ReleaseBattle();
}

}  // namespace gs
