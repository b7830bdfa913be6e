/*
 * Keeps one team id in the account and checks it with IsTeam on both writing and reading, so an
 * absent or unknown id reads as none.
 */
#include "game/rewards/PendingBossTeam.h"

#include <string>

#include "game/core/AccountAccess.h"
#include "game/core/TeamId.h"

namespace gs::pending_boss_team {

void Remember(int team_id) {
  if (!team_id::IsTeam(team_id)) return;
  account::SetInt(kKey, team_id);
  account::Save();
}

std::optional<int> Get() {
  const int id = account::GetInt(kKey, -1);
  if (!team_id::IsTeam(id)) return std::nullopt;
  return id;
}

void Forget() { account::Remove(kKey); }

}  // namespace gs::pending_boss_team
