/*
 * Turns a unit id into a figure, a height and a spacing, sending each id to the boss, champion or
 * ordinary builder.
 */
#include "content/prefabs/teams/TeamUnits.h"

#include <algorithm>

#include "content/prefabs/bosses/BossTemplates.h"
#include "content/prefabs/bosses/ChampionTemplates.h"
#include "content/prefabs/units/UnitBuilder.h"
#include "engine/core/GameObject.h"
#include "game/battle/BossBase.h"
#include "game/battle/RobotBase.h"

namespace gs::content {

bool IsBossUnitId(int unit_id) { return unit_id >= 800 && unit_id < 900; }

float UnitHeightOf(int unit_id) {
  // Bosses are measured as giants, and the last two digits, held to 1..7, give the level: 305
  // gives 5, 858 gives 58 and so 7, 800 gives 0 and so 1.
  const RobotUnitType kind = IsBossUnitId(unit_id) ? RobotUnitType::giant : UnitTypeOfUnitId(unit_id);
  return UnitHeight(kind, std::clamp(unit_id % 100, 1, 7));
}

float UnitSpacing(int unit_id) { return 0.62f * UnitHeightOf(unit_id); }

RobotBase* MakeTeamUnit(int unit_id, eng::Transform* parent) {
  if (IsBossUnitId(unit_id)) return MakeBossUnit(unit_id, parent);
  // A null champion means the id has none, and the ordinary builder takes over.
  if (BossBase* champion = BuildChampion(unit_id, parent)) return champion;
  return BuildUnit(unit_id, parent);
}

RobotBase* MakeBossUnit(int unit_id, eng::Transform* parent, float scale) {
  RobotBase* boss = BuildBossUnit(unit_id, parent);
  // An id no formation gives figures for: the towering giant figure, carrying the boss's id.
  if (!boss) boss = BuildUnit(unit_id, RobotUnitType::giant, parent);
  // Replaces any scale the builder set on the root.
  boss->transform()->SetLocalScale(eng::Vec3(scale));
  return boss;
}

}  // namespace gs::content
