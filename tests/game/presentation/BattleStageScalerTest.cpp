#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "game/battle/BattleManager.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/presentation/BattleStageScaler.h"
#include "game/roster/RobotTeamManager.h"
#include "tests/support/TestWorld.h"

using namespace gs;

namespace {

struct StageBoost : ::testing::Test {
  gs::test::TestWorld world;
  RobotTeamManager* manager = eng::GameObject::Create("RobotTeamManager")->AddComponent<RobotTeamManager>();
  BattleManager* battle = nullptr;

  StageBoost() {
    // Only its flag matters here; the fight itself is not run.
    battle = eng::GameObject::Create("BattleManager")->AddComponent<BattleManager>();
    battle->SetEnabled(false);
  }

  // A team whose units have the given health and damage; the units stay asleep.
  RobotTeam* Team(TeamList& list, float hp, float damage) {
    eng::GameObject* go = eng::GameObject::Create("Team");
    auto* team = go->AddComponent<RobotTeam>();
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* unit = eng::GameObject::Create("Unit", go->transform());
      unit->SetActive(false);
      auto* r = unit->AddComponent<RobotBase>();
      r->mHP = hp;
      r->mDamage = damage;
      r->mCurrentHp = hp * 0.5f;
      team->mRobotList.emplace_back(r);
    }
    list.emplace_back(team);
    return team;
  }
};

}  // namespace

TEST_F(StageBoost, ThePlayersUnitsAreBoostedOnceWhenTheFightStarts) {
  RobotTeam* player = Team(manager->mTeamInBattleList, 100, 20);
  RobotTeam* enemy = Team(manager->mEnemyTeamInBattleList, 80, 10);
  auto* scaler = eng::GameObject::Create("Stage")->AddComponent<BattleStageScaler>();
  world.Frames(3);
  EXPECT_FALSE(scaler->mIsScale) << "no boost before the fight";
  EXPECT_EQ(player->mRobotList[0]->mHP, 100);

  battle->mIsBattleStart = true;
  world.Frames(3);
  EXPECT_TRUE(scaler->mIsScale);
  for (const auto& u : player->mRobotList) {
    EXPECT_FLOAT_EQ(u->mHP, 150);
    EXPECT_FLOAT_EQ(u->mDamage, 30);
    EXPECT_FLOAT_EQ(u->mCurrentHp, 150);
  }
  for (const auto& u : enemy->mRobotList) {
    EXPECT_FLOAT_EQ(u->mHP, 80);
    EXPECT_FLOAT_EQ(u->mDamage, 10);
  }

  // The same stage in the next fight: already applied.
  battle->mIsBattleStart = false;
  world.Frames(1);
  battle->mIsBattleStart = true;
  world.Frames(2);
  EXPECT_FLOAT_EQ(player->mRobotList[0]->mHP, 150);
}
