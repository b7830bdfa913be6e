#pragma once
// The team catalogue: templates by team id, the unlocked kinds, and the teams in the scene.
#include <vector>

#include "engine/core/Component.h"

namespace gs {

class RobotTeamManager : public eng::Component {
 public:
  static RobotTeamManager* mInstance;
  RobotTeamManager();
  ~RobotTeamManager() override;

  std::vector<int> mUnlockTeam{101};
  int mLevelMaxLimit = 7;

  // Number of enemy units in the current battle (the sum over the enemy teams).
  int GetEnemyNumber() const;
};

}  // namespace gs
