#pragma once
// Horned fire demon: huge hand sweeps (radius 5; the left one hits three times as hard) and a
// fire nova around itself (radius 10, half damage). Same three-way pick as the alien horror.
#include "game/battle/BossBase.h"

namespace gs {

class RobotFireDemon : public BossBase {
 public:
  eng::Ref<eng::Transform> mLeftHandPoint;
  eng::Ref<eng::Transform> mRightHandPoint;
  eng::Ref<ParticleBurst> mHitGroundParticle;

  void AttackEnemy() override;
  void BossAttack1Hit() override;  // left sweep
  void BossAttack2Hit() override;  // right sweep
  void BossAttack3Hit() override;  // nova
};

}  // namespace gs
