#pragma once
// The six-star bomber: each attack throws one large bomb (scale 16, blast radius 4) at a random
// living enemy unit; the blast damages and throws every enemy around the landing point.
#include "game/battle/RobotArcher6Star.h"

namespace gs {

class RobotBomb6Star : public RobotArcher6Star {
 public:
  static constexpr float kScale = 16, kExplosionScale = 3, kRadius = 4;

  void BattleStart() override;
  void AttackEnemy() override;
};

}  // namespace gs
