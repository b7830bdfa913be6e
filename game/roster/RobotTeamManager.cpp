/*
 * Points mInstance at the manager constructed last and clears it only when that same one is
 * destroyed.
 */
#include "game/roster/RobotTeamManager.h"

namespace gs {

RobotTeamManager* RobotTeamManager::mInstance = nullptr;

RobotTeamManager::RobotTeamManager() { mInstance = this; }
RobotTeamManager::~RobotTeamManager() {
  if (mInstance == this) mInstance = nullptr;
}

int RobotTeamManager::GetEnemyNumber() const { return 0; }

}  // namespace gs
