/*
 * Checks how a team decides that it has passed the other side, picks an enemy team, keeps its
 * centre, separates and is released. Team puts a team of bare units into one of the manager's side
 * lists, and Against points a team at the opposing list; the tests then set centres and death
 * flags by hand and call the methods directly. IsRunOver goes by the centres, which UpdateTarget
 * works out again from the units. Targets are drawn at random, so tests that rule a team out
 * repeat the call.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamEnemy.h"
#include "game/battle/RobotTeamManager.h"
#include "tests/support/TestWorld.h"

using namespace gs;

namespace {
// Teams without bodies: only the centres and the lists matter here.
struct TeamTargeting : ::testing::Test {
  test::TestWorld world;
  RobotTeamManager* manager = eng::GameObject::Create("Teams")->AddComponent<RobotTeamManager>();

  template <class T = RobotTeam>
  T* Team(TeamList& side, float x, int units = 2) {
    auto* team = eng::GameObject::Create("team")->AddComponent<T>();
    for (int i = 0; i < units; ++i)
      team->mRobotList.emplace_back(
          eng::GameObject::Create("unit", team->transform())->template AddComponent<RobotBase>());
    team->mTeamMemberCenter = {x, 0, 0};
    side.emplace_back(team);
    return team;
  }
  // The reference leads to the manager's own list and is no copy: a list cleared after this call
  // is seen as empty, which EnemyRunsPastWithoutMargin relies on.
  void Against(RobotTeam* team, TeamList RobotTeamManager::*side) {
    team->mEnemyTeamList = TeamListRef(manager, side);
  }
};
}  // namespace

// The player side advances toward -x, so passing means a smaller x: 5 m beyond the enemy at 0 is
// not enough, exactly 6 m is, and at x = 10 the enemy is still ahead.
TEST_F(TeamTargeting, PlayerRunsPastOnlyWithASixMetreMargin) {
  RobotTeam* enemy = Team(manager->mEnemyTeamInBattleList, 0);
  RobotTeam* player = Team(manager->mTeamInBattleList, -5);
  Against(player, &RobotTeamManager::mEnemyTeamInBattleList);
  EXPECT_FALSE(player->IsRunOver());
  player->mTeamMemberCenter.x = -6;
  EXPECT_TRUE(player->IsRunOver());
  player->mTeamMemberCenter.x = 10;
  EXPECT_FALSE(player->IsRunOver());
  enemy->mIsAllDead = true;  // dead teams are not in the way
  EXPECT_TRUE(player->IsRunOver());
}

TEST_F(TeamTargeting, EnemyRunsPastWithoutMargin) {
  RobotTeam* player = Team(manager->mTeamInBattleList, 3);
  auto* enemy = Team<RobotTeamEnemy>(manager->mEnemyTeamInBattleList, 2.9f);
  Against(enemy, &RobotTeamManager::mTeamInBattleList);
  EXPECT_FALSE(enemy->IsRunOver());
  // The enemy side advances toward +x, and being level with the player at 3 already counts as
  // past. An empty list leaves nobody to pass, so it counts too.
  enemy->mTeamMemberCenter.x = 3;
  EXPECT_TRUE(enemy->IsRunOver());
  player->mTeamMemberCenter.x = 8;
  EXPECT_FALSE(enemy->IsRunOver());
  manager->mTeamInBattleList.clear();
  EXPECT_TRUE(enemy->IsRunOver());
}

TEST_F(TeamTargeting, NoLivingEnemyKeepsTheTargetButStampsTheTime) {
  RobotTeam* a = Team(manager->mEnemyTeamInBattleList, 0);
  RobotTeam* player = Team(manager->mTeamInBattleList, 5);
  Against(player, &RobotTeamManager::mEnemyTeamInBattleList);
  player->mAttackTarget = a;
  a->mIsAllDead = true;
  world.Seconds(1);
  player->FindAttckTarget(true);
  EXPECT_EQ(player->mAttackTarget.Get(), a);
  EXPECT_FLOAT_EQ(player->mLastFindTargetTime, eng::Time::time());
  EXPECT_TRUE(player->targetCandidates().empty());
}

TEST_F(TeamTargeting, ExcludingTheCurrentTargetKeepsItWhenItIsTheOnlyOne) {
  RobotTeam* a = Team(manager->mEnemyTeamInBattleList, 0);
  RobotTeam* b = Team(manager->mEnemyTeamInBattleList, 0);
  RobotTeam* player = Team(manager->mTeamInBattleList, 5);
  Against(player, &RobotTeamManager::mEnemyTeamInBattleList);
  player->mAttackTarget = a;
  b->mIsAllDead = true;
  player->FindAttckTarget(false);
  EXPECT_EQ(player->mAttackTarget.Get(), a);
  b->mIsAllDead = false;
  for (int i = 0; i < 20; ++i) {
    // The target is put back to a in each round; otherwise the second call would exclude b, picked
    // in the first, and go to a.
    player->mAttackTarget = a;
    player->FindAttckTarget(false);
    EXPECT_EQ(player->mAttackTarget.Get(), b);
  }
}

TEST_F(TeamTargeting, DestroyedTeamsAreNeverPicked) {
  RobotTeam* a = Team(manager->mEnemyTeamInBattleList, 0);
  RobotTeam* b = Team(manager->mEnemyTeamInBattleList, 0);
  RobotTeam* player = Team(manager->mTeamInBattleList, 5);
  Against(player, &RobotTeamManager::mEnemyTeamInBattleList);
  eng::Destroy(a->gameObject());
  // The destroyed team is still in the manager's list, so a pick that ignored its state could draw
  // it; ten calls make that likely to show.
  for (int i = 0; i < 10; ++i) {
    player->FindAttckTarget(true);
    EXPECT_EQ(player->mAttackTarget.Get(), b);
  }
  world.Frames(1);
  player->UpdateTarget();  // a list with a freed entry is walked safely
  EXPECT_EQ(player->mAttackTarget.Get(), b);
}

TEST_F(TeamTargeting, AllDeadTeamKeepsItsLastCentre) {
  RobotTeam* team = Team(manager->mTeamInBattleList, 0);
  team->mRobotList[0]->transform()->SetPosition({2, 0, 0});
  team->mRobotList[1]->transform()->SetPosition({4, 0, 2});
  team->UpdateTarget();
  EXPECT_FALSE(team->mIsAllDead);
  EXPECT_EQ(team->mTeamMemberCenter, eng::Vec3(3, 0, 1));
  team->mRobotList[0]->mIsDead = true;
  team->mRobotList[1]->mIsDead = true;
  // If the fallen unit still counted, this move would pull the centre away from (3, 0, 1), the
  // mean of (2, 0, 0) and (4, 0, 2).
  team->mRobotList[1]->transform()->SetPosition({9, 0, 9});
  team->UpdateTarget();
  EXPECT_TRUE(team->mIsAllDead);
  EXPECT_EQ(team->mTeamMemberCenter, eng::Vec3(3, 0, 1));
}

TEST_F(TeamTargeting, SeparationHappensOnceWithOneRandomFactor) {
  RobotTeam* enemy = Team(manager->mEnemyTeamInBattleList, 0);
  RobotTeam* player = Team(manager->mTeamInBattleList, 5, 3);
  Against(player, &RobotTeamManager::mEnemyTeamInBattleList);
  for (const auto& u : player->mRobotList) u->mForceFator = 4;
  player->SeparateTheTeam();
  EXPECT_TRUE(player->mIsSeparated);
  EXPECT_EQ(player->mAttackTarget.Get(), enemy);
  const float f = player->mRobotList[0]->mCurrentForceFator;
  // One factor between 0.5 and 1.5 on the force of 4 gives 2 to 6.
  EXPECT_GE(f, 2.0f);
  EXPECT_LE(f, 6.0f);
  for (const auto& u : player->mRobotList) {
    EXPECT_FLOAT_EQ(u->mCurrentForceFator, f);
    EXPECT_TRUE(u->mIsMoveBySelf);
  }
  // The 1 written below lies outside 2 to 6, so a second separation that set the force again would
  // show; an unchanged generator state means nothing was drawn.
  const uint64_t state = eng::Random::State();
  player->mRobotList[0]->mCurrentForceFator = 1;
  player->SeparateTheTeam();
  EXPECT_EQ(eng::Random::State(), state);
  EXPECT_FLOAT_EQ(player->mRobotList[0]->mCurrentForceFator, 1);
}

TEST_F(TeamTargeting, ReleaseEmptiesTheOtherSidesList) {
  Team(manager->mEnemyTeamInBattleList, 0);
  RobotTeam* player = Team(manager->mTeamInBattleList, 5);
  RobotTeam* idle = Team(manager->mTeamInBattleList, 7);
  Against(player, &RobotTeamManager::mEnemyTeamInBattleList);
  // Against was not called for this team, so it has no opposing list to empty and the enemy team
  // stays listed.
  idle->ReleaseBattle();  // never started: only its own lists
  EXPECT_EQ(manager->mEnemyTeamInBattleList.size(), 1u);
  EXPECT_TRUE(idle->mRobotList.empty());
  manager->ReleaseBattle();
  EXPECT_TRUE(manager->mEnemyTeamInBattleList.empty());
  EXPECT_TRUE(manager->mTeamInBattleList.empty());
  // The object is only marked here and stays readable until the frame below ends, so this check
  // has to come first.
  EXPECT_TRUE(player->gameObject()->IsDestroyed());
  world.Frames(1);
}
