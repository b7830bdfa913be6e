#pragma once
// The bomber: an archer that throws bombs; they land on the target's position and hurt and throw
// back every enemy unit within 2 metres. Bombers make the battle camera frame a little wider.
#include "game/battle/RobotArcher.h"

namespace gs {

class RobotBomber : public RobotArcher {
 public:
  RobotBomber() { mRobotUnitType = RobotUnitType::bomber; }

  static constexpr float kScale = 6, kExplosionScale = 1, kRadius = 2;

  void BattleStart() override;
  void AttackEnemy() override;
};

}  // namespace gs
