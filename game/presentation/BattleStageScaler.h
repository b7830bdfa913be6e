#pragma once
// A stage that boosts the player: once the fight has started, every unit of the player's teams in
// battle gets mScaler times its health and damage, at full health. Applied once per stage object.
#include "engine/core/Component.h"
#include "game/battle/RobotTeam.h"

namespace gs {

class BattleStageScaler : public eng::Component {
 public:
  float mScaler = 1.5f;
  bool mIsScale = false;  // the boost has been applied

  void Update() override;
  // The boost itself on the given teams' units.
  static void BoostTeams(const TeamList& teams, float scaler);
};

}  // namespace gs
