#pragma once
// Tentacled alien: a front strike (radius 2 at mFrontPoint) and a ground pound around itself
// (radius 5). Picks "Attack", "Attack_Left" or "Attack_Right" at random every time.
#include "game/battle/BossBase.h"

namespace gs {

class BossAlienHorror : public BossBase {
 public:
  eng::Ref<eng::Transform> mFrontPoint;
  eng::Ref<ParticleBurst> mHitGroundParticle;

  void AttackEnemy() override;
  void BossAttack1Hit() override;  // front strike
  void BossAttack3Hit() override;  // ground pound

  // The three-way pick shared with the serpent and the fire demon: r uniform in 1…299;
  // up to 100 "Attack", up to 200 "Attack_Left", else "Attack_Right".
  static const char* PickThreeWay(int r);
  static const char* DrawThreeWay();
};

}  // namespace gs
