/*
 * Waits until the battle has started, then multiplies the health and damage of the player's units
 * once.
 */
#include "game/presentation/BattleStageScaler.h"

#include "game/battle/BattleManager.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeamManager.h"

namespace gs {

void BattleStageScaler::Update() {
  BattleManager* battle = BattleManager::mInstance;
  if (!battle || mIsScale || !battle->mIsBattleStart) return;
  // Set before the team manager is looked up, so there is one attempt even when no manager exists.
  mIsScale = true;
  if (RobotTeamManager* teams = RobotTeamManager::mInstance) BoostTeams(teams->mTeamInBattleList, mScaler);
}

void BattleStageScaler::BoostTeams(const TeamList& teams, float scaler) {
  for (const eng::Ref<RobotTeam>& team_ref : teams) {
    RobotTeam* team = team_ref.Get();
    if (!team) continue;
    for (const eng::Ref<RobotBase>& unit_ref : team->mRobotList)
      if (RobotBase* unit = unit_ref.Get()) {
        // Scales in place, so a second call would compound: 1.5 twice gives 2.25 times the health.
        unit->mHP *= scaler;
        unit->mDamage *= scaler;
        // Refills the unit too: one at 60 of 100 health goes to 150 of 150 with a scaler of 1.5.
        unit->mCurrentHp = unit->mHP;
      }
  }
}

}  // namespace gs
