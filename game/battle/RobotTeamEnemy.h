#pragma once
// An enemy team of a battle layout. Its placeholders are replaced by units before it starts; it
// registers itself with the team manager when it becomes active, and always fights the player.
#include <vector>

#include "engine/core/Object.h"
#include "game/battle/RobotTeam.h"

namespace gs {

class RobotTeamEnemy : public RobotTeam {
 public:
  // Placeholder objects; each one's name selects a unit template (BattleBuilder::GetRobotEnemy).
  std::vector<eng::Ref<eng::GameObject>> mRobotResourceObjList;

  void StartBattle() override;
  bool IsRunOver() override;

  void Start() override;
};

}  // namespace gs
