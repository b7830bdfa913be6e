#pragma once
// The player's side rebuilt straight from the save, for builds without the merge grid (tests,
// tools, a scene without the board): every "team id:cell id," entry of Account.RobotTeamGrid
// becomes a "Team/<id>" instance standing where that cell would be.
#include "engine/core/Math.h"

namespace gs {

// Where cell `grid_id` (row * 100 + column, 1…7 each) stands on the field: the player's side at
// positive x, row 1 nearest the enemy (x = 3), column 4 on the centre line z = 0, 1.7 m apart.
eng::Vec3 FallbackCellPosition(int grid_id);

// Places the saved teams as children of the team manager and lists them in mTeamInBattleList.
// Returns the number placed. Unknown ids and repeated cells are skipped with a log line.
int RebuildPlayerSideFromSave();

}  // namespace gs
