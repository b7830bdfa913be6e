/*
 * Runs the champion's ranged attacks, with arrows or, through ThrowAtTarget, with thrown
 * projectiles. BattleStartGame takes a snapshot of the enemy units and arms the timer. AttackEnemy
 * queues a volley whose callbacks run FireAnArrow later, so an arrow draws its own target and
 * works out its damage from where both stand at that moment. Targeting and falloff come from
 * RobotArcher's static helpers, though this class derives from BossBase.
 */
#include "game/battle/RobotArcher6Star.h"

#include <algorithm>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/RobotArcher.h"
#include "game/battle/RobotTeam.h"

namespace gs {

void RobotArcher6Star::BattleStart() {
  BossBase::BattleStart();
  BattleStartGame();
}

void RobotArcher6Star::BattleStartGame() {
  ChampionStartStats();
  mIsAttacking = true;
  mEnemyList = RobotArcher::EnemyUnitsOf(mRobotTeam.Get());
  mCurrentCD = eng::Random::Range(0.1f, 0.3f);
  FindAttackTarget();
}

void RobotArcher6Star::FindAttackTarget() {
  RobotBase* target = RobotArcher::DrawLivingEnemy(mEnemyList);
  if (!target) {
    mAttackTarget.Reset();
    return;
  }
  mAttackTarget = target;
  mLastLockTargetTime = eng::Time::time();
}

void RobotArcher6Star::ThrowAtTarget(ThrowKind kind, float scale, float explosion_scale, float radius) {
  mCurrentCD = mAttackCD;
  // A new target is drawn for every throw, whether or not the old one still stands.
  FindAttackTarget();
  RobotBase* target = mAttackTarget.Get();
  if (!target || target->mIsDead) return;
  const eng::Vec3 d = target->position() - position();
  const float damage = RobotArcher::FalloffDamage(mDamage, glm::dot(d, d));
  if (BattleEvents* ev = BattleEvents::Current())
    ev->Throw(kind, position(), target->position(), gameObject()->layer(), damage, scale, explosion_scale,
              radius);
  Trigger("Attack");
}

void RobotArcher6Star::AttackEnemy() {
  // The cool-down counts from the start of the volley, not from its last arrow.
  mCurrentCD = mAttackCD;
  eng::Ref<RobotArcher6Star> self(this);
  auto fire = [self] {
    if (RobotArcher6Star* c = self.Get()) c->FireAnArrow();
  };
  eng::Sequence volley = eng::Tweens::Sequence();
  // The first arrow goes as the sequence starts; seven arrows have six gaps between them, so the
  // last leaves 0.3 to 0.9 s later.
  for (int i = 0; i < mFireNumber; ++i) {
    volley.AppendCallback(fire);
    volley.AppendInterval(eng::Random::Range(0.05f, 0.15f));
  }
  volley.SetTarget(this);
}

void RobotArcher6Star::FireAnArrow() {
  // The champion can fall in mid-volley; its remaining arrows then do nothing.
  if (mIsDead) return;
  FindAttackTarget();
  // Advanced before use: three points are taken as 1, 2, 0. With no points the index falls back to
  // 0 and the arrow starts from the champion's own position.
  ++mFireIndex;
  if (mFireIndex >= static_cast<int>(mFirePoint.size())) mFireIndex = 0;
  RobotBase* target = mAttackTarget.Get();
  if (!target || target->mIsDead) return;
  mArrowStart = position();
  mArrowFinish = target->position();
  const eng::Vec3 d = mArrowFinish - mArrowStart;
  const float s = glm::dot(d, d);
  const float damage = RobotArcher::FalloffDamage(mDamage, s);
  if (s >= 4)
    if (BattleEvents* ev = BattleEvents::Current()) {
      const eng::Transform* point = mFireIndex < static_cast<int>(mFirePoint.size())
                                        ? mFirePoint[static_cast<size_t>(mFireIndex)].Get()
                                        : nullptr;
      ev->FireAnArrow(point ? point->position() : mArrowStart, mArrowFinish, mIsPlayer);
    }
  target->TakeDamage(damage);
  target->RotForAWhile(1);
}

// Unlike the base version, this pays no kill reward and doesn't raise the mark.
void RobotArcher6Star::IAmDead() {
  if (mIsDead) return;
  mIsDead = true;
  mCurrentHp = 0;
  LeaveDeadDot(false);
  gameObject()->SetActive(false);
}

void RobotArcher6Star::ReleaseBattle() {
  mEnemyList.clear();
  mEnemyList.shrink_to_fit();
  RobotBase::ReleaseBattle();
}

}  // namespace gs
