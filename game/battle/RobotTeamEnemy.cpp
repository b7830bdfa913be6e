/*
 * Start enters the team in the manager's enemy list and ties its units to it; StartBattle later
 * aims it at the manager's live list of player teams, which IsRunOver also reads.
 */
#include "game/battle/RobotTeamEnemy.h"

#include "engine/core/GameObject.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeamManager.h"

namespace gs {

void RobotTeamEnemy::StartBattle() {
  // The base start runs first, so the list set below replaces one it may have chosen.
  RobotTeam::StartBattle();
  if (RobotTeamManager* manager = RobotTeamManager::mInstance)
    mEnemyTeamList = TeamListRef(manager, &RobotTeamManager::mTeamInBattleList);
}

// True when no living player team has a larger centre x, so also when none is left alive. At x 4
// against players at 3 and 4 it is true; a player at 5 makes it false.
bool RobotTeamEnemy::IsRunOver() {
  for (const auto& ref : enemyTeams()) {
    const RobotTeam* player = ref.Get();
    if (!player || player->mIsAllDead) continue;
    if (mTeamMemberCenter.x < player->mTeamMemberCenter.x) return false;
  }
  return true;
}

void RobotTeamEnemy::Start() {
  if (RobotTeamManager* manager = RobotTeamManager::mInstance) manager->EnemyTeamRegist(this);
  // The placeholders are inactive by now, so only the real units are found.
  mRobotList.clear();
  for (RobotBase* unit : gameObject()->GetComponentsInChildren<RobotBase>()) mRobotList.emplace_back(unit);
  for (const auto& ref : mRobotList) {
    RobotBase* unit = ref.Get();
    unit->mRobotTeam = this;
    unit->mTarget = mMoveTarget;
  }
  // Comes last, so the team is registered and its units are wired when the event goes out.
  if (BattleEvents* ev = BattleEvents::Current()) ev->BuildBattleFinish();
}

}  // namespace gs
