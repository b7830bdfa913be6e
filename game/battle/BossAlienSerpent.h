#pragma once
// Rearing serpent with two claw hands: a left claw, a right claw (radius 2 each) and a
// two-handed slam between them (radius 4). Same three-way pick as the alien horror.
#include "game/battle/BossBase.h"

namespace gs {

class BossAlienSerpent : public BossBase {
 public:
  eng::Ref<eng::Transform> mLeftHandPoint;
  eng::Ref<eng::Transform> mRightHandPoint;
  eng::Ref<ParticleBurst> mHitGroundParticle;

  void AttackEnemy() override;
  void BossAttack1Hit() override;  // left claw
  void BossAttack2Hit() override;  // right claw
  void BossAttack3Hit() override;  // slam at the midpoint of both hands
};

}  // namespace gs
