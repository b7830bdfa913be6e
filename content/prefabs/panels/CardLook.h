#pragma once
// Colours and faces shared by the card and the roller: one colour per team kind, one badge per
// star level, and the names the team roster gives.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/roster/UiSprite.h"

namespace gs::content::panels {

// Kinds 1..7 (soldier … magic).
eng::Color KindColor(int kind);
// Badges for stars 1..7, silver through gold to red.
std::vector<UiSprite> StarBadges();
// The roster's name of a team id; "" when the roster has none.
std::string TeamName(int team_id);

}  // namespace gs::content::panels
