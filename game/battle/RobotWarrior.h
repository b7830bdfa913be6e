#pragma once
// The warrior unit: slow armoured melee, the tank. Fights exactly like RobotBase (strikes what it touches);
// its own class lets champions and tools tell the kinds apart.
#include "game/battle/RobotBase.h"

namespace gs {

class RobotWarrior : public RobotBase {
 public:
  RobotWarrior() { mRobotUnitType = RobotUnitType::warrior; }
};

}  // namespace gs
