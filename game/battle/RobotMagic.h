#pragma once
// The mage: an archer that throws magic balls; each hurts every enemy unit within 6 metres of
// where it lands.
#include "game/battle/RobotArcher.h"

namespace gs {

class RobotMagic : public RobotArcher {
 public:
  RobotMagic() { mRobotUnitType = RobotUnitType::magic; }

  static constexpr float kScale = 3, kExplosionScale = 2.5f, kRadius = 6;

  void AttackEnemy() override;
};

}  // namespace gs
