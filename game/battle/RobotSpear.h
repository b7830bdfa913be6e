#pragma once
// The spear unit: fast-striking melee with low health. Fights exactly like RobotBase (strikes what it
// touches); its own class lets champions and tools tell the kinds apart.
#include "game/battle/RobotBase.h"

namespace gs {

class RobotSpear : public RobotBase {
 public:
  RobotSpear() { mRobotUnitType = RobotUnitType::spear; }
};

}  // namespace gs
