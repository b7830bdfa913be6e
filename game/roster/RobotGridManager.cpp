/*
 * Rebuilds the board from the account save, puts teams on cells, replaces or releases them, and
 * writes the board back after a placement. Lookups scan mGridList, so its order decides which cell
 * or team is taken first. Unlocked ids are kept in mUnLockGrid, but placement tests each cell's
 * mIsUnlock, so UpdateGrid has to run between a change of that list and the next placement. Teams
 * reach a cell through the overload that takes pointers, which also saves.
 */
#include "game/roster/RobotGridManager.h"

#include <algorithm>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/log/Log.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/ConfigManager.h"
#include "game/core/GridSaveText.h"
#include "game/core/IdListText.h"
#include "game/core/TeamId.h"
#include "game/core/UnlockListSave.h"
#include "game/roster/GridEvents.h"

namespace gs {

namespace {
constexpr const char* kRobotTeamGridKey = key::kRobotTeamGrid;
constexpr const char* kUnLockGridKey = key::kUnLockGrid;
}  // namespace

RobotGridManager* RobotGridManager::mInstance = nullptr;

RobotGridManager::RobotGridManager() { mInstance = this; }
RobotGridManager::~RobotGridManager() {
  // Another manager may have taken mInstance since; clearing it regardless would hide that one
  // from its users.
  if (mInstance == this) mInstance = nullptr;
}

void RobotGridManager::Start() {
  // A second rebuild would destroy the teams already placed and create them again from the save.
  if (!mBoardBuilt) RebuildFromSave();
}

void RobotGridManager::RebuildFromSave() {
  // The order matters: the cell ids are read first, UpdateGrid turns them into cell flags, and
  // only then can ReadRobotGrid place teams, since FreeGrid refuses cells that are not flagged as
  // unlocked. Read earlier, teams would be moved off their saved cells.
  if (RobotTeamManager* teams = RobotTeamManager::mInstance) teams->ReadUnlockRobotTeam();
  ReadUnlockGrid();
  UpdateGrid();
  ReadRobotGrid();
  mBoardBuilt = true;
}

void RobotGridManager::ReadUnlockGrid() {
  ReadUnlockList(
      kUnLockGridKey, mUnLockGrid, [](int id) { return id > 0; }, "cell id");
}

void RobotGridManager::UpdateGrid() {
  for (const auto& ref : mGridList)
    if (RobotGrid* g = ref.Get()) {
      const bool unlocked =
          std::find(mUnLockGrid.begin(), mUnLockGrid.end(), g->mGridID) != mUnLockGrid.end();
      g->UpdateGrid(unlocked, mGridUnLockColor, mGridLockColor);
    }
}

RobotGrid* RobotGridManager::FindGrid(int grid_id) const {
  for (const auto& ref : mGridList)
    if (RobotGrid* g = ref.Get(); g && g->mGridID == grid_id) return g;
  return nullptr;
}

RobotGrid* RobotGridManager::FindGridOf(const RobotTeam* team) const {
  RobotGrid* found = nullptr;
  // An empty cell also has a null team, so a null argument would match it in the loop below.
  if (!team) return nullptr;
  for (const auto& ref : mGridList)
    if (RobotGrid* g = ref.Get(); g && g->team() == team) found = g;
  return found;
}

RobotGrid* RobotGridManager::FreeGrid(int grid_id) const {
  for (const auto& ref : mGridList)
    if (RobotGrid* g = ref.Get(); g && g->mIsUnlock && g->IsEmpty() && g->mGridID == grid_id) return g;
  return nullptr;
}

RobotGrid* RobotGridManager::FirstFreeGrid() const {
  for (const auto& ref : mGridList)
    if (RobotGrid* g = ref.Get(); g && g->mIsUnlock && g->IsEmpty()) return g;
  return nullptr;
}

void RobotGridManager::ReleaseBoardTeams() {
  for (const auto& ref : mGridList)
    if (RobotGrid* g = ref.Get()) {
      // The teams are created anew from the save, so the old objects are destroyed here;
      // ReleaseBattle, by contrast, only drops the references.
      if (RobotTeam* t = g->team()) eng::Destroy(t->gameObject());
      g->mRobotTeam.Reset();
    }
  mCurrentSelectedGrid.Reset();
  mLastOKGrid.Reset();
}

void RobotGridManager::ReadRobotGrid() {
  const auto text = account::Get(kRobotTeamGridKey);
  if (!text) return;
  RobotTeamManager* teams = RobotTeamManager::mInstance;
  if (!teams || teams->mTeamTemplateList.empty()) {
    // Without a catalogue nothing could be placed, and saving that would wipe the player's board.
    eng::Log::Error("{}: no team catalogue, board left as saved", kRobotTeamGridKey);
    return;
  }
  // Comes after the checks above, so that an early return leaves the standing teams alone, and
  // before the placing, because FreeGrid accepts only empty cells.
  ReleaseBoardTeams();
  const GridSaveRead read = ReadGridSaveText(*text);
  for (const std::string& bad : read.mDamaged)
    eng::Log::Warn("{}: skipped damaged entry \"{}\"", kRobotTeamGridKey, bad);

  // Each placement calls SaveGridRobotTeam. Without the hold, the first one would write a board of
  // a single team over the entries still waiting to be placed.
  mHoldSaves = true;
  // Points into read.mEntries, which stays unchanged until the function ends.
  std::vector<const GridSaveEntry*> homeless;
  std::set<std::string> seen;
  for (const GridSaveEntry& e : read.mEntries) {
    // Compares the whole entry text, not just the cell. If team 101 at cell 103 is saved twice,
    // the second is skipped; if team 102 is also saved at 103, its text differs, so it finds the
    // cell taken and joins homeless.
    const bool repeated = !seen.insert(e.mText).second;
    if (!teams->FindTemplate(e.mTeamID)) {
      eng::Log::Warn("{}: no team template for \"{}\", entry dropped", kRobotTeamGridKey, e.mText);
      continue;
    }
    if (repeated) {
      eng::Log::Warn("{}: repeated entry \"{}\" skipped", kRobotTeamGridKey, e.mText);
      continue;
    }
    if (e.mGridID && FreeGrid(*e.mGridID)) {
      // The cell is known to be free and the manager exists, so null means GetRobotTeam delivered
      // no team. Another cell would not change that, so the entry is not added to homeless.
      if (!AddRobotTeamToGrid(e.mTeamID, *e.mGridID, false))
        eng::Log::Warn("{}: team of \"{}\" could not be created, entry dropped", kRobotTeamGridKey, e.mText);
      continue;
    }
    homeless.push_back(&e);
  }
  // Cells that cannot take their team (locked, unknown, taken, damaged): the team keeps a place
  // on the board, after every entry that could stand where it was saved.
  for (const GridSaveEntry* e : homeless) {
    if (RobotTeam* t = AddRobotTeamToGrid(e->mTeamID)) {
      const RobotGrid* g = FindGridOf(t);
      eng::Log::Warn("{}: cell of \"{}\" cannot take it, team moved to cell {}", kRobotTeamGridKey, e->mText,
                     g ? g->mGridID : 0);
    } else {
      eng::Log::Error("{}: cell of \"{}\" cannot take it and the board is full, entry dropped",
                      kRobotTeamGridKey, e->mText);
    }
  }
  // Lifted before the save below, which would otherwise return without writing. That one write
  // records the moved teams and leaves out the dropped entries.
  mHoldSaves = false;
  SaveGridRobotTeam();
}

std::string RobotGridManager::GetRobotTeamGridString() const {
  std::string s;
  for (const auto& ref : mGridList)
    if (const RobotGrid* g = ref.Get())
      if (const RobotTeam* t = g->team()) s += GridSaveEntryText(t->mTeamID, g->mGridID);
  return s;
}

void RobotGridManager::SaveGridRobotTeam() {
  if (mHoldSaves) return;
  if (RobotTeamManager* teams = RobotTeamManager::mInstance) teams->ClearNullTeamInBattle();
  account::Set(kRobotTeamGridKey, GetRobotTeamGridString());
  account::Save();
}

void RobotGridManager::UnLockGrid(int grid_id) { AppendUnlockAndSave(kUnLockGridKey, mUnLockGrid, grid_id); }

void RobotGridManager::UnLockAGrid(const std::string& where) {
  const ConfigManager* cfg = ConfigManager::mInstance;
  if (!cfg) return;
  // Takes the first id in the configured order that is not open yet, and only that one. With 103
  // and 104 open and an order of 103, 104, 203, 105, it opens 203 and returns.
  for (int id : cfg->mUnitUnLockOrder) {
    if (std::find(mUnLockGrid.begin(), mUnLockGrid.end(), id) != mUnLockGrid.end()) continue;
    if (GridEvents* ev = GridEvents::Current())
      ev->SendBasicPlayerLog("UnLockGrid", ev->GetStandaMsg() + ";Where:" + where);
    UnLockGrid(id);
    // UnLockGrid changes just the list and the save. This sets the cell's flag, which
    // AddRobotTeamToGridFroce depends on when it tries to place a team straight afterwards.
    UpdateGrid();
    return;
  }
}

bool RobotGridManager::IsGridFull() const { return FirstFreeGrid() == nullptr; }

int RobotGridManager::GetEmptyGrid() const {
  int n = 0;
  for (const auto& ref : mGridList)
    if (const RobotGrid* g = ref.Get(); g && g->mIsUnlock && g->IsEmpty()) ++n;
  return n;
}

// Does not save: with the cells emptied, GetRobotTeamGridString returns an empty text, which would
// overwrite the player's saved board.
void RobotGridManager::ReleaseBattle() {
  for (const auto& ref : mGridList)
    if (RobotGrid* g = ref.Get()) g->mRobotTeam.Reset();
  mCurrentSelectedGrid.Reset();
  mLastOKGrid.Reset();
  IsOnGround = false;
}

void RobotGridManager::AddRobotTeamToGrid(RobotTeam* team, RobotGrid* grid, bool is_show_up) {
  if (!team || !grid) return;
  // A team already on the cell is overwritten, not destroyed, so the callers in this file look for
  // a free cell first. It must be set before the save at the end, which collects the teams from
  // the cells.
  grid->mRobotTeam = team;
  team->transform()->SetPosition(grid->StandPosition());
  team->transform()->SetLocalScale(eng::Vec3(team->mBoardScale));
  team->gameObject()->SetActive(true);
  if (is_show_up) {
    if (eng::Animator* anim = team->mAnimator.Get()) anim->SetTrigger("ShowUp");
    team->mIsGetOrFuse = false;
  }
  SaveGridRobotTeam();
}

RobotTeam* RobotGridManager::AddRobotTeamToGrid(int team_id, int grid_id, bool is_show_up) {
  // The cell is looked up before a team is requested, so a full or locked cell cannot leave a new
  // team standing nowhere. GetARobotTeam keeps the same order.
  RobotGrid* grid = FreeGrid(grid_id);
  RobotTeamManager* teams = RobotTeamManager::mInstance;
  if (!grid || !teams) return nullptr;
  RobotTeam* team = teams->GetRobotTeam(team_id);
  if (!team) return nullptr;
  AddRobotTeamToGrid(team, grid, is_show_up);
  return team;
}

RobotTeam* RobotGridManager::AddRobotTeamToGrid(int team_id) {
  RobotGrid* grid = FirstFreeGrid();
  return grid ? AddRobotTeamToGrid(team_id, grid->mGridID, false) : nullptr;
}

bool RobotGridManager::HasTemplate(int team_id) const {
  const RobotTeamManager* teams = RobotTeamManager::mInstance;
  if (teams && teams->FindTemplate(team_id)) return true;
  eng::Log::Warn("Team {} has no template: nothing placed, nothing replaced", team_id);
  return false;
}

RobotTeam* RobotGridManager::AddRobotTeamToGridFroce(int team_id) {
  // Checked first: the later steps unlock a cell or replace a team before creating the new one.
  if (!HasTemplate(team_id)) return nullptr;
  if (RobotTeam* t = AddRobotTeamToGrid(team_id)) return t;
  // Does not report whether a cell was opened, so the placement is simply tried again; if it
  // fails, the replacement passes follow.
  UnLockAGrid("AddRobot");
  if (RobotTeam* t = AddRobotTeamToGrid(team_id)) return t;
  // Two passes, the same kind first. For a new level 3 team of kind A on a board of A at 3, B at 1
  // and A at 2, the first pass skips A at 3 as not lower and B as another kind, then replaces A at
  // 2.
  const int kind = team_id::Kind(team_id);
  const int level = team_id::Level(team_id);
  for (const auto& ref : mGridList)
    if (RobotGrid* g = ref.Get())
      if (RobotTeam* t = g->team();
          t && team_id::Kind(t->mTeamID) == kind && team_id::Level(t->mTeamID) < level)
        return ChangeARobotTeam(t, team_id);
  // Takes the first lower team in list order, not the lowest: with teams at levels 2 and 1 and a
  // new one at 3, the level 2 team goes.
  for (const auto& ref : mGridList)
    if (RobotGrid* g = ref.Get())
      if (RobotTeam* t = g->team(); t && team_id::Level(t->mTeamID) < level)
        return ChangeARobotTeam(t, team_id);
  eng::Log::Info("AddRobotTeamToGridFroce({}): no cell and no lower team, not handed out", team_id);
  return nullptr;
}

RobotTeam* RobotGridManager::GetARobotTeam() {
  RobotGrid* grid = FirstFreeGrid();
  RobotTeamManager* teams = RobotTeamManager::mInstance;
  if (!grid || !teams) return nullptr;
  RobotTeam* team = teams->GetARobotTeam();
  if (!team) return nullptr;
  AddRobotTeamToGrid(team, grid, false);
  return team;
}

RobotTeam* RobotGridManager::ChangeARobotTeam(RobotTeam* team_to_change, int team_id_change_to) {
  // FindGridOf returns null for a null team too, so this also guards the dereference below.
  RobotGrid* grid = FindGridOf(team_to_change);
  if (!grid || !HasTemplate(team_id_change_to)) return nullptr;  // the player keeps the old team
  eng::Destroy(team_to_change->gameObject());
  // The cell has to read as empty before the new team is placed, or FreeGrid would reject it.
  grid->mRobotTeam.Reset();
  // The dragged team no longer exists, so the drag ends with it.
  if (mCurrentSelectedGrid == grid) mCurrentSelectedGrid.Reset();
  RobotTeam* team = AddRobotTeamToGrid(team_id_change_to, grid->mGridID, false);
  if (!team) SaveGridRobotTeam();  // the template failed to build: the old team is gone
  return team;
}

}  // namespace gs
