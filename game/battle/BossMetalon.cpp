#include "game/battle/BossMetalon.h"

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"

namespace gs {

void BossMetalon::AttackEnemy() {
  if (VictimWithin(kReach)) {
    ++mAttackCount;
    StartAttack(mAttackCount % 4 == 0 ? "Attack2" : "Attack1");
    return;
  }
  const RobotBase* victim = mAttackTarget.Get();
  if (!victim || victim->mIsDead) BossFindATarget(false);
  mCurrentCD = kRetrySeconds;
}

void BossMetalon::BossAttack1Hit() {
  RobotBase* victim = mAttackTarget.Get();
  if (!victim || victim->mIsDead) return;
  Strike(victim, position(), 500, 2, 0, false);
  // The blow lands a moment after the swing: on whoever is the victim by then.
  eng::Ref<BossMetalon> self(this);
  eng::Tweens::DelayedCall(0.1f, [self] {
    BossMetalon* boss = self.Get();
    if (!boss) return;
    if (RobotBase* now = boss->mAttackTarget.Get()) now->TakeDamage(boss->mDamage);
  }).SetTarget(this);
}

void BossMetalon::BossAttack2Hit() {
  const eng::Vec3 from = position();
  // Copy: a unit that dies here may leave the list.
  const std::vector<eng::Ref<RobotBase>> touching = mEnemyInCollider;
  for (const auto& ref : touching) {
    RobotBase* unit = ref.Get();
    if (!unit || unit->mIsDead) continue;
    unit->TakeDamage(mDamage);
    Strike(unit, from, 500, 1.5f, 0, false);
  }
  HitFeedback(nullptr, from);
}

}  // namespace gs
