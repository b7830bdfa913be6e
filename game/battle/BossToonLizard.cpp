/*
 * Switches between two front area attacks by a count of started swings, and waits in short retries
 * while no victim is in reach.
 */
#include "game/battle/BossToonLizard.h"

#include "engine/core/Transform.h"
#include "game/battle/ParticleBurst.h"

namespace gs {

eng::Vec3 BossToonLizard::FrontArea() const {
  const eng::Transform* t = mFrontArea.Get();
  return t ? t->position() : position();
}

void BossToonLizard::AttackEnemy() {
  if (VictimWithin(kReach)) {
    // Counted when a swing starts, so retries don't advance it: swings 4, 8 and 12 are slams.
    ++mAttackCount;
    StartAttack(mAttackCount % 4 == 0 ? "Attack2" : "Attack1");
    return;
  }
  if (!mAttackTarget) BossFindATarget(false);
  mCurrentCD = kRetrySeconds;
}

void BossToonLizard::BossAttack1Hit() { AreaHit(FrontArea(), 4, 100, 1, 1); }

void BossToonLizard::BossAttack2Hit() {
  Blow slam{150, 1, 1};
  slam.skip_dead = false;  // the fallen are inactive and not found anyway
  AreaHit(FrontArea(), 6, slam);
  HitFeedback(mHitGroundParticle.Get(), FrontArea());
}

}  // namespace gs
