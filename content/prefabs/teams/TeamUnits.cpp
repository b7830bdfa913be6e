#include "content/prefabs/teams/TeamUnits.h"

#include <algorithm>

#include "content/prefabs/units/UnitBuilder.h"
#include "engine/core/GameObject.h"
#include "game/battle/RobotBase.h"

namespace gs::content {

bool IsBossUnitId(int unit_id) { return unit_id >= 800 && unit_id < 900; }

float UnitSpacing(int unit_id) {
  const RobotUnitType kind = IsBossUnitId(unit_id) ? RobotUnitType::giant : UnitTypeOfUnitId(unit_id);
  return 0.62f * UnitHeight(kind, std::clamp(unit_id % 100, 1, 7));
}

RobotBase* MakeTeamUnit(int unit_id, eng::Transform* parent) {
  if (IsBossUnitId(unit_id)) return MakeBossUnit(unit_id, parent);
  return BuildUnit(unit_id, parent);
}

RobotBase* MakeBossUnit(int unit_id, eng::Transform* parent, float scale) {
  // Stand-in until the boss figures exist: the towering giant figure, carrying the boss's id.
  RobotBase* boss = BuildUnit(unit_id, RobotUnitType::giant, parent);
  boss->transform()->SetLocalScale(eng::Vec3(scale));
  return boss;
}

}  // namespace gs::content
