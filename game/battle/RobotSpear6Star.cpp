/*
 * Starts a thrust only while a living enemy is in contact; the hit then strikes a turned box and
 * shows feedback at its centre.
 */
#include "game/battle/RobotSpear6Star.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/ParticleBurst.h"

namespace gs {

void RobotSpear6Star::BattleStart() {
  BossBase::BattleStart();
  BattleStartGame();
}

void RobotSpear6Star::BattleStartGame() { ChampionStartStats(); }

void RobotSpear6Star::AttackEnemy() {
  for (const auto& ref : mEnemyInCollider)
    if (const RobotBase* u = ref.Get(); u && !u->mIsDead) {
      StartAttack("Attack");
      return;
    }
  // Nothing touching: try again next frame.
}

void RobotSpear6Star::BossAttack1Hit() {
  const eng::Transform* point = mLeftPoint.Get();
  const eng::Vec3 at = point ? point->position() : position();
  // Without mLeftPoint the box takes the champion's own position and rotation.
  const eng::Quat turn = point ? point->rotation() : transform()->rotation();
  BoxHit(at, mFireBox, turn, Blow{kPush, 1, 1});
  HitFeedback(mAttackParticle.Get(), at);
}

void RobotSpear6Star::IAmDead() {
  // A second call leaves here, so one death leaves one mark.
  if (mIsDead) return;
  mIsDead = true;
  mCurrentHp = 0;
  LeaveDeadDot(false);
  gameObject()->SetActive(false);
}

}  // namespace gs
