#pragma once
// Builders of the economy's interface: the buy items of the main panel, the new team card and
// the boss win panel with its two-wheel roller. Their animations are the controllers of
// content/anim/cards.json.
#include <memory>
#include <string>

namespace eng {
class AnimatorController;
class Transform;
}  // namespace eng

namespace gs {
class BattleWinBossPanel;
class GetTeamPanel;
class MainPanel;
}  // namespace gs

namespace gs::content::panels {

// The team and cell buy items, on the main panel (team item first in its list); the draw pips
// go into the panel's draw-progress display.
void BuildBuyItems(MainPanel* panel);
GetTeamPanel* BuildGetTeamPanel(eng::Transform* canvas);
BattleWinBossPanel* BuildBattleWinBossPanel(eng::Transform* canvas);

// A controller of content/anim/cards.json by name; a missing or broken file raises an error that
// names the file and the field.
std::shared_ptr<const eng::AnimatorController> CardController(const std::string& name);

}  // namespace gs::content::panels
