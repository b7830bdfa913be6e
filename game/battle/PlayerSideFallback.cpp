/*
 * Reads the saved team entries, instantiates a team for each usable cell under the team manager
 * and appends it to the battle list. Entries are taken in the order they are read, so the first
 * claim to a cell wins.
 */
#include "game/battle/PlayerSideFallback.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/log/Log.h"
#include "game/battle/IdText.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/GridSaveText.h"

namespace gs {

eng::Vec3 FallbackCellPosition(int grid_id) {
  // Cell 203 is row 2, column 3, which gives x = 3 + 1.7 = 4.7 and z = -1.7.
  const int row = grid_id / 100;
  const int column = grid_id % 100;
  return {3.0f + 1.7f * static_cast<float>(row - 1), 0.0f, 1.7f * static_cast<float>(column - 4)};
}

int RebuildPlayerSideFromSave() {
  RobotTeamManager* manager = RobotTeamManager::mInstance;
  if (!manager) return 0;
  int placed = 0;
  std::set<int> used;
  for (const GridSaveEntry& entry : ReadGridSaveText(account::GetString(key::kRobotTeamGrid)).mEntries) {
    // Without a cell there is no place to stand.
    if (!entry.mGridID) continue;
    const int grid_id = *entry.mGridID;
    // The cell is claimed before the template is looked up, so it stays taken even if this entry
    // then fails.
    if (!used.insert(grid_id).second) {
      eng::Log::Info("RebuildPlayerSide: cell {} taken twice, skipped", grid_id);
      continue;
    }
    const std::string path = IdText("Team/", entry.mTeamID);
    eng::GameObject* go = eng::Resources::Instantiate(path, manager->transform());
    RobotTeam* team = go ? go->GetComponent<RobotTeam>() : nullptr;
    if (!team) {
      eng::Log::Info("RebuildPlayerSide: no team template at '{}', skipped", path);
      // An instance without a RobotTeam would otherwise stay behind as a child of the manager.
      if (go) eng::Destroy(go);
      continue;
    }
    go->transform()->SetLocalScale(eng::Vec3(1));
    go->transform()->SetPosition(FallbackCellPosition(grid_id));
    go->SetActive(true);
    manager->mTeamInBattleList.emplace_back(team);
    ++placed;
  }
  return placed;
}

}  // namespace gs
