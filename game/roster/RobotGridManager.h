#pragma once
// The merge board: the cells, which of them are unlocked, the teams standing on them, and the
// pointer gestures that move, swap and merge teams. Every change of the board is written at once
// to Account.RobotTeamGrid and the account file.
//
// Gestures: a press over a cell holding a team picks it up; while the pointer is held the team
// follows the unlocked cells under it; on release it moves to the last unlocked cell it was over
// (empty), merges with an equal team below the merge limit into id + 1, swaps with any other
// team, or goes home when it never left its cell. The pointer is cast from the camera against the
// cells' layer, and not at all while it is over the interface.
//
// The board is active on the main screen only; the battle deactivates its object. Each battle
// build calls RebuildFromSave().
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/roster/RobotGrid.h"

namespace eng {
class Camera;
}

namespace gs {

class RobotTeam;

class RobotGridManager : public eng::Component {
 public:
  enum class GridOperation { Select = 0, Move = 1, Release = 2 };

  static RobotGridManager* mInstance;
  RobotGridManager();
  ~RobotGridManager() override;

  // Marker looks of a locked, an unlocked and the selected cell.
  eng::Color mGridLockColor{0.15f, 0.17f, 0.22f, 0.55f};
  eng::Color mGridUnLockColor{0.85f, 0.92f, 1.0f, 0.85f};
  eng::Color mGridSelectedColor{1.0f, 0.83f, 0.2f, 1.0f};
  std::vector<eng::Ref<RobotGrid>> mGridList;  // every cell in a fixed order ("first" means first here)
  std::vector<int> mUnLockGrid{103, 104, 105, 203, 204, 205, 303, 304, 305};  // unlock order
  eng::Ref<RobotGrid> mCurrentSelectedGrid;  // the cell whose team is being dragged
  eng::Ref<RobotGrid> mLastOKGrid;           // last unlocked cell the dragged team was over
  bool IsOnGround = false;                   // the pointer was over a cell since the pick-up
  eng::Ref<eng::Camera> mCamera;             // the pointer's camera; none: eng::Camera::main()
  uint32_t mLayerMask = 0;                   // physics layers of the cells

  // --- board state ---
  // The whole rebuild of a battle build: ReadUnlockRobotTeam, ReadUnlockGrid, UpdateGrid,
  // ReadRobotGrid. Also done once at Start when no build did it first.
  void RebuildFromSave();
  bool boardBuilt() const { return mBoardBuilt; }
  // mUnLockGrid from Account.UnLockGrid when present (damaged entries skipped and logged).
  void ReadUnlockGrid();
  // Every cell's unlock flag and marker from mUnLockGrid.
  void UpdateGrid();
  // Places the saved teams (Account.RobotTeamGrid; missing key: board unchanged). Teams still on
  // the board are released first, since the save holds them. An entry whose team has no template
  // or whose team id is damaged is skipped; one whose cell is locked, unknown, damaged or taken
  // goes to the first free cell instead (logged), so hand edits and damaged unlock lists cost no
  // team. The key is then written again with what stands on the board.
  void ReadRobotGrid();
  // ClearNullTeamInBattle, then writes Account.RobotTeamGrid and saves the account file.
  void SaveGridRobotTeam();
  // The text SaveGridRobotTeam writes: "team:cell," per occupied cell in list order.
  std::string GetRobotTeamGridString() const;
  // Appends an id to mUnLockGrid unless present, writes Account.UnLockGrid, saves. Cells are not
  // refreshed.
  void UnLockGrid(int grid_id);
  // Unlocks the next cell of the configured order (mUnitUnLockOrder); nothing when all are.
  void UnLockAGrid(const std::string& where);
  bool IsGridFull() const;   // no unlocked cell is empty
  int GetEmptyGrid() const;  // unlocked empty cells
  // Forgets the teams on the cells (the team catalogue destroys them) and any drag in progress.
  void ReleaseBattle();
  RobotGrid* FindGrid(int grid_id) const;  // any cell with that id, locked or not
  // The cell a team stands on (the last in list order), or none.
  RobotGrid* FindGridOf(const RobotTeam* team) const;

  // --- placing teams ---
  // The cell takes the team; it stands on the cell at height 0 and is activated. With show-up its
  // animator gets "ShowUp" and mIsGetOrFuse becomes false. Saves the board.
  void AddRobotTeamToGrid(RobotTeam* team, RobotGrid* grid, bool is_show_up);
  // A new team on the unlocked empty cell of that id; none (nothing created) if the cell is not
  // free or the id has no template.
  RobotTeam* AddRobotTeamToGrid(int team_id, int grid_id, bool is_show_up);
  // A new team on the first unlocked empty cell; none when the board is full.
  RobotTeam* AddRobotTeamToGrid(int team_id);
  // Places a team even on a full board: a free cell, else a newly unlocked one, else it replaces
  // the first lower team of its kind, else the first lower team of any kind; none otherwise, and
  // none at once (nothing unlocked or replaced) for an id without a template.
  RobotTeam* AddRobotTeamToGridFroce(int team_id);
  // A drawn level-1 team on the first free cell, without show-up; none when full.
  RobotTeam* GetARobotTeam();
  // Destroys the team at once and puts a new team of the given id on its cell (reroll, upgrade).
  // None if the team stands on no cell or the new id has no template; the old team then stays.
  RobotTeam* ChangeARobotTeam(RobotTeam* team_to_change, int team_id_change_to);

  // --- gestures (driven by Update) ---
  void CheckGridOperation(GridOperation operation, const eng::Vec3& screen_position);
  void TryToSelectGrid(RobotGrid* grid);
  void TryToMoveGrid(RobotGrid* grid);
  void TryToReleaseGrid(RobotGrid* grid, const eng::Vec3& screen_position);
  // Merges the team of grid_from into grid_to's (id + 1 with show-up); returns the level now on
  // grid_to. Without a template for id + 1 nothing changes and the dragged team goes back.
  int MergeUnit(RobotGrid* grid_to, RobotGrid* grid_from);
  void ChangeRobotPosition(RobotGrid* team1, RobotGrid* team2);
  // The dragged team goes back to its own cell; returns that position.
  eng::Vec3 CurrentMoveIgnore();
  bool CheckReleaseOnUI(RobotTeam* team, const eng::Vec3& screen_position);

  void Start() override;
  void Update() override;

 private:
  RobotTeam* draggedTeam() const;
  bool RecycleOffered() const;
  void RefreshMarkers();
  void PutDown(RobotTeam* team, RobotGrid* grid);  // stand on the cell, "Idle"
  void PlaySound(const char* clip, const eng::Vec3& where) const;
  RobotGrid* FirstFreeGrid() const;
  bool HasTemplate(int team_id) const;  // logs when not
  RobotGrid* FreeGrid(int grid_id) const;
  void ReleaseBoardTeams();

  bool mBoardBuilt = false;
  bool mHoldSaves = false;  // while the save is being read back: one write at the end
};

}  // namespace gs
