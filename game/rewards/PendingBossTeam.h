#pragma once
// The team a boss win hands out, kept in the save from the moment the roller shows it until it
// stands on the board. The win itself is recorded when the boss panel opens, so without this a
// player who leaves during the roll or the way back would lose the reward for good; the next
// start hands it out instead. Quitting never rerolls: what is kept is the roll last shown.
#include <optional>

#include "game/core/AccountKeys.h"

namespace gs::pending_boss_team {

inline constexpr const char* kKey = key::kBossWinTeam;

// Keeps `team_id` in the account and writes the file.
void Remember(int team_id);
// The kept team, when there is one the game knows.
std::optional<int> Get();
// Drops it from the account in memory; the placement's own save writes board and drop together,
// so the team is never handed out twice or lost.
void Forget();

}  // namespace gs::pending_boss_team
