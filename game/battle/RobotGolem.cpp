/*
 * Starts one named attack, whose hit strikes and shows its feedback at the golem's position.
 */
#include "game/battle/RobotGolem.h"

#include "game/battle/ParticleBurst.h"

namespace gs {

void RobotGolem::AttackEnemy() { StartAttack("Attack"); }

void RobotGolem::BossAttack1Hit() {
  AreaHit(position(), 10, 500, 2, 1);
  HitFeedback(mHitGroundParticle.Get(), position());
}

}  // namespace gs
