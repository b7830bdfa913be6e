/*
 * Each attack starts one of three variants drawn by the alien horror's picker; the hit methods
 * then strike an area around a hand or the body.
 */
#include "game/battle/RobotFireDemon.h"

#include "engine/core/Transform.h"
#include "game/battle/BossAlienHorror.h"
#include "game/battle/ParticleBurst.h"

namespace gs {

void RobotFireDemon::AttackEnemy() { StartAttack(BossAlienHorror::DrawThreeWay()); }

void RobotFireDemon::BossAttack1Hit() {
  const eng::Transform* hand = mLeftHandPoint.Get();
  // A missing hand point puts the blow at the demon's own position.
  AreaHit(hand ? hand->position() : position(), 5, 700, 3, 3);
  HitFeedback(nullptr, position());
}

void RobotFireDemon::BossAttack2Hit() {
  const eng::Transform* hand = mRightHandPoint.Get();
  AreaHit(hand ? hand->position() : position(), 5, 400, 3, 2);
  HitFeedback(nullptr, position());
}

void RobotFireDemon::BossAttack3Hit() {
  AreaHit(position(), 10, 400, 2, 0.5f);
  HitFeedback(mHitGroundParticle.Get(), position());
}

}  // namespace gs
