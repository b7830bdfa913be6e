/*
 * Starts one of three attack clips at random and turns the clips' hit events into area blows,
 * followed by feedback at the boss's position.
 */
#include "game/battle/BossAlienHorror.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/battle/ParticleBurst.h"

namespace gs {

const char* BossAlienHorror::PickThreeWay(int r) {
  if (r <= 100) return "Attack";
  if (r <= 200) return "Attack_Left";
  return "Attack_Right";
}

// Range leaves out its upper bound, so r runs from 1 to 299: 100 values each for the first two
// triggers and 99 for the third.
const char* BossAlienHorror::DrawThreeWay() { return PickThreeWay(eng::Random::Range(1, 300)); }

void BossAlienHorror::AttackEnemy() { StartAttack(DrawThreeWay()); }

void BossAlienHorror::BossAttack1Hit() {
  const eng::Transform* front = mFrontPoint.Get();
  AreaHit(front ? front->position() : position(), 2, 300, 3, 1);
  HitFeedback(nullptr, position());
}

void BossAlienHorror::BossAttack3Hit() {
  AreaHit(position(), 5, 400, 3, 1);
  HitFeedback(mHitGroundParticle.Get(), position());
}

}  // namespace gs
