#pragma once
// Stone golem: every attack is one ground slam around itself, radius 10.
#include "game/battle/BossBase.h"

namespace gs {

class RobotGolem : public BossBase {
 public:
  eng::Ref<ParticleBurst> mHitGroundParticle;

  void AttackEnemy() override;
  void BossAttack1Hit() override;
};

}  // namespace gs
