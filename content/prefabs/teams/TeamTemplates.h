#pragma once
// Team templates "Team/<id>" for every team id of the roster (101…707): the team root carries
// RobotTeam, its marching body (kinematic rigid body, box collider off until the battle) and the
// show-up animator; the units are its children. Player teams stand on the layer "Player" and
// march toward -x.
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}
namespace gs {
class RobotTeam;
}

namespace gs::content {

inline constexpr float kPlayerUnitYaw = -90;  // player units face -x, toward the enemy
inline constexpr float kEnemyUnitYaw = 90;    // enemy units face +x

// Team-local positions of `count` units `spacing` apart, rows across the march axis, centred.
std::vector<eng::Vec3> TeamSlots(int count, float spacing);
// The marching body around `slots`: rigid body (kinematic, no gravity, level), box collider (off),
// RobotTeamCollider and the move target. The body's underside stays 0.1 m above the ground.
void BuildTeamBody(RobotTeam* team, const std::vector<eng::Vec3>& slots, float spacing);
// Scale of a built team of units `height` tall while it stands on the board: every part of its
// figures keeps inside one cell, and none is taller than a cell and a half.
float BoardScale(eng::GameObject* team, float height);
// The player's team of `team_id`; null when the roster has no such team.
eng::GameObject* BuildPlayerTeam(int team_id);
void RegisterTeamTemplates();

}  // namespace gs::content
