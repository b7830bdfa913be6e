#pragma once
// The soldier unit: all-round melee. Fights exactly like RobotBase (strikes what it touches);
// its own class lets champions and tools tell the kinds apart.
#include "game/battle/RobotBase.h"

namespace gs {

class RobotSoldier : public RobotBase {
 public:
  RobotSoldier() { mRobotUnitType = RobotUnitType::soldier; }
};

}  // namespace gs
