#pragma once
// The six-star mage: each attack throws one large magic ball (scale 7, blast radius 6) at a
// random living enemy unit; the blast damages every enemy around the landing point.
#include "game/battle/RobotArcher6Star.h"

namespace gs {

class RobotMagic6Star : public RobotArcher6Star {
 public:
  static constexpr float kScale = 7, kExplosionScale = 6, kRadius = 6;

  void BattleStart() override;
  void AttackEnemy() override;
};

}  // namespace gs
