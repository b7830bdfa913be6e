#pragma once
// The team catalogue: templates by team id, the unlocked kinds, and the teams in the scene.
#include <vector>

#include "engine/core/Component.h"
#include "game/battle/RobotTeam.h"  // battle lists and operations: game/roster/RobotTeamManagerBattle.cpp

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

  TeamList mTeamInBattleList;       // the player's teams (grid and battle)
  TeamList mEnemyTeamInBattleList;  // enemy teams of the current battle
  std::vector<eng::Ref<RobotBase>> mBossList;  // bosses (BossBase) of the current battle
  float mLastChangeTeamTime = 0;
  int mChangeTeamCount = 1;
  void StartBattle();
  void ReleaseBattle();
  void BossRegist(RobotBase* boss);
  void EnemyTeamRegist(RobotTeam* team);
  void TeamChangeTarget();
};

}  // namespace gs
