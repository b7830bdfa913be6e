#pragma once
// The giant unit: one huge, slow melee robot. Fights exactly like RobotBase (strikes what it touches);
// its own class lets champions and tools tell the kinds apart.
#include "game/battle/RobotBase.h"

namespace gs {

class RobotGiant : public RobotBase {
 public:
  RobotGiant() { mRobotUnitType = RobotUnitType::giant; }
};

}  // namespace gs
