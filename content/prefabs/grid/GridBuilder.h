#pragma once
// The roster's objects of the battle stage: the team and unit catalogues, the 7 × 7 merge board
// on the player's side of the field, and the drag overlay.
#include "engine/core/Math.h"

namespace gs {
class RobotGridManager;
class RobotTeamManager;
class RobotTeamUI;
class RobotUnitManager;
}  // namespace gs

namespace gs::content {

struct RosterObjects {
  RobotTeamManager* mTeams = nullptr;
  RobotUnitManager* mUnits = nullptr;
  RobotGridManager* mGrid = nullptr;
  RobotTeamUI* mOverlay = nullptr;
};

inline constexpr float kCellSpacing = 1.7f;  // metres between cell centres
// Centre of a cell (row × 100 + column, both 1..7) on the ground: row 1 faces the enemy at
// z = -3, later rows lie further back (more negative z); column 4 is the centre line x = 0.
eng::Vec3 CellPosition(int grid_id);
// The physics layer of the cells ("Grid"), defined on first use.
int GridLayer();
// Builds everything into the scene being built. Team templates are those registered under
// "Team/" at that moment.
RosterObjects BuildRoster();

}  // namespace gs::content
