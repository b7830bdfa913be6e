// The team manager's battle operations: starting both sides with the start arrow's grade,
// registering enemy teams and bosses, re-targeting, and releasing the battle's teams.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/battle/BossBase.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"

namespace gs {

namespace {
float Entry(const std::vector<float>& list, size_t i, float fallback) {
  return i < list.size() ? list[i] : fallback;
}

void DropEmpty(TeamList& list) {
  for (size_t i = list.size(); i-- > 0;)
    if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}
}  // namespace

void RobotTeamManager::StartBattle() {
  ArrowResult grade = ArrowResult::ooops;
  float angle = 0;
  if (const BattleTable* table = BattleTable::mInstance) {
    grade = table->mArrowResult;
    angle = table->mArrowAngle;
  }
  const ConfigManager* cfg = ConfigManager::mInstance;
  const float unit_speed = cfg ? cfg->mUnitSpeed : 1.0f;
  const int g = std::clamp(static_cast<int>(grade), 0, 4);
  const float power = cfg ? Entry(cfg->mUnitPowerFactor, static_cast<size_t>(g), 1.0f) : 1.0f;
  const float speed = grade == ArrowResult::perfect && cfg ? cfg->mUnitPerfectSpeed : unit_speed;
  const eng::Quat turn = eng::AngleAxis(-0.5f * angle, eng::Vec3(0, 1, 0));

  // Copies: a team's start may not change the lists, but a list walk must not see it happen.
  const TeamList players = mTeamInBattleList;
  for (const auto& ref : players) {
    RobotTeam* team = ref.Get();
    if (!team) continue;
    team->mPowerUpRate = power;
    team->mForceFator = speed;
    team->mForceDirection = turn * team->mForceDirection;
    team->mArrowResult = grade;
    team->mTeamMoveAngle = 0.5f * angle;
    team->StartBattle();
  }
  const TeamList enemies = mEnemyTeamInBattleList;
  for (const auto& ref : enemies) {
    RobotTeam* team = ref.Get();
    if (!team) continue;
    team->mForceFator = unit_speed;
    team->StartBattle();
  }
}

void RobotTeamManager::ReleaseBattle() {
  mBossList.clear();
  auto release = [](TeamList& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (RobotTeam* team = list[i].Get()) {
        team->ReleaseBattle();
        eng::Destroy(team->gameObject());
      }
      if (i < list.size()) list[i].Reset();
    }
    list.clear();
  };
  release(mTeamInBattleList);
  release(mEnemyTeamInBattleList);
}

// Bosses call this from their start step.
void RobotTeamManager::BossRegist(BossBase* boss) {
  if (!boss) return;
  for (const auto& ref : mBossList)
    if (ref.Get() == boss) return;
  mBossList.emplace_back(boss);
}

void RobotTeamManager::EnemyTeamRegist(RobotTeam* team) {
  DropEmpty(mEnemyTeamInBattleList);
  mEnemyTeamInBattleList.emplace_back(team);
}

void RobotTeamManager::TeamChangeTarget() {
  // Developer control: every team of both sides picks a fresh target at once.
  mLastChangeTeamTime = eng::Time::time();
  ++mChangeTeamCount;
  for (TeamList* list : {&mTeamInBattleList, &mEnemyTeamInBattleList}) {
    const TeamList teams = *list;
    for (const auto& ref : teams)
      if (RobotTeam* team = ref.Get(); team && team->mIsInBattle && !team->mIsAllDead) team->ChangeTarget();
  }
}

}  // namespace gs
