/*
 * Checks that a stage's boost raises the health and damage of the player's units once the battle
 * flag goes up, and leaves the enemy's figures as they were. The first test fills the two team
 * lists by hand and flips the flag on a disabled BattleManager, so running frames reaches the
 * scaler without a fight. The second builds real fights from account levels, starts them with a
 * tap and compares the units with their config records. In both, the teams stand in their lists
 * before the flag is up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "game/battle/BattleManager.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/ConfigManager.h"
#include "game/presentation/BattleStageScaler.h"
#include "tests/game/battle/BattleTestSupport.h"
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
      // The order matters: RobotBase is added to an object that is already inactive, so the
      // figures written below stay as they are.
      unit->SetActive(false);
      auto* r = unit->AddComponent<RobotBase>();
      r->mHP = hp;
      r->mDamage = damage;
      // Half health tells a refill from a plain multiplication: 50 times 1.5 would give 75, while
      // the test expects the new full health of 150.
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
  // One frame with the flag down lets the scaler see the fight end. A boost applied again would
  // then show as 150 * 1.5 = 225.
  world.Frames(1);
  battle->mIsBattleStart = true;
  world.Frames(2);
  EXPECT_FLOAT_EQ(player->mRobotList[0]->mHP, 150);
}

// The shipped stages: a stage with a boost in the layouts boosts the player's side of a real fight.
TEST(StageBoostShipped, TheLayoutsBoostStageRaisesThePlayersUnitsInTheFight) {
  struct Case {
    int chapter_level;  // chapter 1: Grass_07 from 61, Grass_08 from 71
    const char* stage;
    float factor;
  };
  for (const Case& c : {Case{61, "Grass_07", 1.0f}, Case{71, "Grass_08", 1.5f}}) {
    SCOPED_TRACE(c.stage);
    test::BattleWorld w;
    ASSERT_TRUE(w.ready());
    // The account values go in before Build, since the stage name checked right after it depends
    // on them.
    account::SetInt("Account.Level", c.chapter_level);
    account::Set("Account.CurrentChapter", "01");
    account::SetInt("Account.Chapter01Level", c.chapter_level);
    w.Build("101:104,");
    ASSERT_EQ(BattleTable::mInstance->mStageName, c.stage);
    w.Tap(0);
    w.world().Seconds(1.5);
    ASSERT_TRUE(w.battle().mIsBattleStart);
    ASSERT_FALSE(w.teams().mTeamInBattleList.empty());
    for (const auto& team : w.teams().mTeamInBattleList)
      for (const auto& unit : team->mRobotList) {
        const RobotConfig* rec = ConfigManager::mInstance->GetRobotConfig(unit->mUnitID);
        ASSERT_NE(rec, nullptr);
        EXPECT_FLOAT_EQ(unit->mHP, rec->mHp * unit->mPowerUpRate * c.factor);
        EXPECT_FLOAT_EQ(unit->mDamage, rec->mDamage * unit->mPowerUpRate * c.factor);
      }
    for (const auto& team : w.teams().mEnemyTeamInBattleList)
      for (const auto& unit : team->mRobotList) {
        const RobotConfig* rec = ConfigManager::mInstance->GetRobotConfig(unit->mUnitID);
        if (rec) {
          // An upper bound with one percent of slack: a boost of 1.5 would break it, while an
          // enemy weaker than its record passes. Enemies without a record are skipped.
          EXPECT_LE(unit->mHP, rec->mHp * unit->mPowerUpRate * 1.01f) << "the enemy is not boosted";
        }
      }
  }
}
