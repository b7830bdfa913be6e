/*
 * Starts a random attack clip and answers its hit events with area blows centred on the hands. A
 * hand point that is not set is replaced by the boss's own position, so the blow still lands.
 */
#include "game/battle/BossAlienSerpent.h"

#include "engine/core/Transform.h"
#include "game/battle/BossAlienHorror.h"
#include "game/battle/ParticleBurst.h"

namespace gs {

namespace {
eng::Vec3 PointOr(const eng::Ref<eng::Transform>& point, const eng::Vec3& fallback) {
  const eng::Transform* t = point.Get();
  return t ? t->position() : fallback;
}
}  // namespace

void BossAlienSerpent::AttackEnemy() { StartAttack(BossAlienHorror::DrawThreeWay()); }

void BossAlienSerpent::BossAttack1Hit() {
  AreaHit(PointOr(mLeftHandPoint, position()), 2, 400, 3, 1);
  HitFeedback(nullptr, position());
}

void BossAlienSerpent::BossAttack2Hit() {
  AreaHit(PointOr(mRightHandPoint, position()), 2, 400, 3, 1);
  HitFeedback(nullptr, position());
}

void BossAlienSerpent::BossAttack3Hit() {
  // Hands at x = 1 and x = 3 give a slam centred on x = 2.
  const eng::Vec3 mid = 0.5f * (PointOr(mLeftHandPoint, position()) + PointOr(mRightHandPoint, position()));
  AreaHit(mid, 4, 500, 3, 1);
  HitFeedback(mHitGroundParticle.Get(), mid);
}

}  // namespace gs
