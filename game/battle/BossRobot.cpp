/*
 * Starts the robot's swing unless its victim is out of reach, and lands each fist's blow as area
 * damage around that fist, or around the robot itself when the fist point is missing.
 */
#include "game/battle/BossRobot.h"

#include "engine/core/Transform.h"
#include "game/battle/ParticleBurst.h"

namespace gs {

void BossRobot::BattleStart() {
  BossBase::BattleStart();
  if (!IsOnPlayerLayer()) return;
  ChampionStartStats();
}

void BossRobot::AttackEnemy() {
  const RobotBase* victim = mAttackTarget.Get();
  // A victim exactly 5 m away already counts as out of reach; with no victim at all the swing
  // still starts.
  if (victim && glm::length(victim->position() - position()) >= kReach) {
    mCurrentCD = mAttackCD;
    return;
  }
  StartAttack("Attack");
}

void BossRobot::BossAttack1Hit() {
  const eng::Transform* fist = mLeftPoint.Get();
  const eng::Vec3 at = fist ? fist->position() : position();
  AreaHit(at, 2, Blow{250, 1, 0.5f, 2});
  HitFeedback(mEffect_01.Get(), at);
}

void BossRobot::BossAttack2Hit() {
  const eng::Transform* fist = mRightPoint.Get();
  const eng::Vec3 at = fist ? fist->position() : position();
  AreaHit(at, 1.5f, Blow{250, 1, 0.5f, 2});
  HitFeedback(mEffect_02.Get(), at);
}

}  // namespace gs
