#include "game/battle/PlayerSideFallback.h"

#include <charconv>
#include <set>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/log/Log.h"
#include "game/battle/IdText.h"
#include "game/battle/RobotTeam.h"
#include "game/core/AccountAccess.h"
#include "game/roster/RobotTeamManager.h"

namespace gs {

namespace {
bool ParseInt(std::string_view s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}
}  // namespace

std::vector<SavedGridTeam> ParseRobotTeamGrid(const std::string& text) {
  std::vector<SavedGridTeam> out;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view piece = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const size_t colon = piece.find(':');
    if (colon == std::string_view::npos) continue;
    SavedGridTeam entry;
    if (ParseInt(piece.substr(0, colon), entry.mTeamID) && ParseInt(piece.substr(colon + 1), entry.mGridID))
      out.push_back(entry);
  }
  return out;
}

eng::Vec3 FallbackCellPosition(int grid_id) {
  const int row = grid_id / 100;
  const int column = grid_id % 100;
  return {3.0f + 1.7f * static_cast<float>(row - 1), 0.0f, 1.7f * static_cast<float>(column - 4)};
}

int RebuildPlayerSideFromSave() {
  RobotTeamManager* manager = RobotTeamManager::mInstance;
  if (!manager) return 0;
  int placed = 0;
  std::set<int> used;
  for (const SavedGridTeam& entry : ParseRobotTeamGrid(account::GetString("Account.RobotTeamGrid"))) {
    if (!used.insert(entry.mGridID).second) {
      eng::Log::Info("RebuildPlayerSide: cell {} taken twice, skipped", entry.mGridID);
      continue;
    }
    const std::string path = IdText("Team/", entry.mTeamID);
    eng::GameObject* go = eng::Resources::Instantiate(path, manager->transform());
    RobotTeam* team = go ? go->GetComponent<RobotTeam>() : nullptr;
    if (!team) {
      eng::Log::Info("RebuildPlayerSide: no team template at '{}', skipped", path);
      if (go) eng::Destroy(go);
      continue;
    }
    go->transform()->SetLocalScale(eng::Vec3(1));
    go->transform()->SetPosition(FallbackCellPosition(entry.mGridID));
    go->SetActive(true);
    manager->mTeamInBattleList.emplace_back(team);
    ++placed;
  }
  return placed;
}

}  // namespace gs
