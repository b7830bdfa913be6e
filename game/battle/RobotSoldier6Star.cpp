#include "game/battle/RobotSoldier6Star.h"

#include "engine/core/Transform.h"
#include "game/battle/ParticleBurst.h"

namespace gs {

void RobotSoldier6Star::BattleStart() {
  BossBase::BattleStart();
  BattleStartGame();
}

void RobotSoldier6Star::BattleStartGame() { ChampionStartStats(); }

bool RobotSoldier6Star::HasLivingContact() const {
  for (const auto& ref : mEnemyInCollider)
    if (const RobotBase* u = ref.Get(); u && !u->mIsDead) return true;
  return false;
}

void RobotSoldier6Star::AttackEnemy() {
  // Nothing touching: try again next frame.
  if (!HasLivingContact()) return;
  StartAttack("Attack");
}

void RobotSoldier6Star::Swing(const eng::Ref<eng::Transform>& fist) {
  const eng::Transform* t = fist.Get();
  const eng::Vec3 at = t ? t->position() : position();
  AreaHit(at, mAttackRange, kPush, 1, 1);
  HitFeedback(mAttackParticle.Get(), at);
}

void RobotSoldier6Star::BossAttack1Hit() { Swing(mLeftPoint); }
void RobotSoldier6Star::BossAttack2Hit() { Swing(mRightPoint); }

void RobotSoldier6Star::IAmDead() {
  // An ordinary unit's fall: the reward (never a player unit), the mark raised off "Player".
  RobotBase::IAmDead();
}

}  // namespace gs
