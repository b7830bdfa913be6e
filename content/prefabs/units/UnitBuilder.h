#pragma once
// Builds one battle unit: the RobotBase kind for `kind`, a capsule collider and a rigid body that
// ride on the team (kinematic, collider off, never sleeping), and a "robot_root" child holding the
// figure. The figure's parts are child objects named "body", "head", "arm_l", "arm_r", "leg_l",
// "leg_r" (MeshRenderer primitives, posed by the unit's MeshAnimPlayer), with the kind's weapon
// and gear attached to the arms and body. Higher stars are bigger and carry more trim.
//
// The object keeps layer 0: the team that owns the unit puts it on its own layer (for example with
// SetLayerRecursively). The unit's mTarget and mRobotTeam are the team's to link.
#include "game/core/GameTypes.h"

namespace eng {
class Transform;
}

namespace gs {
class RobotBase;
}

namespace gs::content {

// The unit kind of a team kind (team id / 100): 1 soldier, 2 archer, 3 spear, 4 warrior, 5 giant,
// 6 bomber, 7 magic. Anything else is a soldier.
RobotUnitType UnitTypeOfTeamKind(int team_kind);
// The unit kind of a unit id (= its team's id, 101…707).
RobotUnitType UnitTypeOfUnitId(int unit_id);

// unit_id: the unit's RobotConfig key; its star level is unit_id % 100 (clamped to 1…7).
// Never fails: a kind outside the seven unit kinds builds a soldier.
RobotBase* BuildUnit(int unit_id, RobotUnitType kind, eng::Transform* parent = nullptr);
// The same with the kind taken from the id.
RobotBase* BuildUnit(int unit_id, eng::Transform* parent = nullptr);

// Figure height in metres (feet to the top of the head) of a unit of this kind and star level;
// the collider and shadow follow it.
float UnitHeight(RobotUnitType kind, int star_level);

}  // namespace gs::content
