#pragma once
// The units of the team templates and enemy layouts. Team unit ids are the team's id (101…707);
// boss ids (811…858, and the developer layouts' ids) are the boss templates; six- and seven-star ids
// are champions.
namespace eng {
class Transform;
}
namespace gs {
class RobotBase;
}

namespace gs::content {

// One riding unit: kinematic body, collider off, figure child. Layer 0; the team sets its own.
RobotBase* MakeTeamUnit(int unit_id, eng::Transform* parent = nullptr);
// A boss of a boss formation or developer layout, scaled up by `scale` (1 for a placeholder's
// template: the placeholder carries the scale).
RobotBase* MakeBossUnit(int unit_id, eng::Transform* parent = nullptr, float scale = 1);
bool IsBossUnitId(int unit_id);
// Height of a unit of this id, metres.
float UnitHeightOf(int unit_id);
// Spacing of a team's units, metres: grows with the unit's size.
float UnitSpacing(int unit_id);

}  // namespace gs::content
