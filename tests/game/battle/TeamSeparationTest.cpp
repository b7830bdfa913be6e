#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/core/ConfigManager.h"
#include "tests/game/battle/BattleTestSupport.h"

using namespace gs;

namespace {
// One player team of five soldiers at (3, 0, 0) marching toward -x; the one enemy team of the
// level-1 formation is moved far to the side, so nothing but the test's obstacle meets the team.
struct TeamSeparation : ::testing::Test {
  test::BattleWorld w;
  RobotTeam* player = nullptr;

  void SetUp() override {
    ASSERT_TRUE(w.ready());
    w.Build("101:104,", "C1_Line_S1");
    ASSERT_EQ(w.teams().mTeamInBattleList.size(), 1u);
    ASSERT_EQ(w.teams().mEnemyTeamInBattleList.size(), 1u);
    player = w.teams().mTeamInBattleList[0].Get();
    player->transform()->SetPosition({3, 0, 0});
    w.teams().mEnemyTeamInBattleList[0]->transform()->SetPosition({-10, 0, 60});
    w.world().Frames(1);
  }
  eng::GameObject* Obstacle(const char* layer, const eng::Vec3& at, const eng::Vec3& size) {
    eng::GameObject* go = eng::GameObject::Create("obstacle");
    go->SetLayer(eng::Layers::NameToLayer(layer));
    go->transform()->SetPosition(at);
    go->AddComponent<eng::BoxCollider>(size);
    return go;
  }
  // Runs until the team separates; the team's x when it did, or nothing within `seconds`.
  std::optional<float> RunUntilSeparated(double seconds) {
    if (!w.world().engine().RunUntil([&] { return player->mIsSeparated; }, static_cast<int>(seconds * 30)))
      return std::nullopt;
    return player->transform()->position().x;
  }
};
}  // namespace

TEST_F(TeamSeparation, SeesSceneryFiveMetresAhead) {
  w.battle().mRobotCount = 2000;                  // no general order
  Obstacle("Scenery", {-6, 0.5f, 0}, {1, 1, 1});  // near face at x = -5.5
  w.Tap(0);
  const auto x = RunUntilSeparated(8);
  ASSERT_TRUE(x.has_value());
  EXPECT_LE(*x - -5.5f, 5.0f);
  EXPECT_GT(*x - -5.5f, 4.0f);
  EXPECT_LT(eng::Time::time() - w.battle().mBattleStartTime, 4.0f);
}

TEST_F(TeamSeparation, ContactWithAnEnemyTheRayMisses) {
  w.battle().mRobotCount = 2000;
  // Beside the centre line: the ray along z = 0 passes, the body's flank (|z| < 0.93) touches.
  Obstacle("AI", {-2, 0.6f, 1.2f}, {3, 1, 0.6f});
  w.Tap(0);
  const auto x = RunUntilSeparated(8);
  ASSERT_TRUE(x.has_value());
  EXPECT_LT(*x, 0.5f);  // it got there
  EXPECT_GT(*x, -2.0f);
}

TEST_F(TeamSeparation, TouchingTheOwnSideDoesNotSeparate) {
  w.battle().mRobotCount = 2000;
  Obstacle("Player", {-2, 0.6f, 1.2f}, {3, 1, 0.6f});
  w.Tap(0);
  EXPECT_FALSE(RunUntilSeparated(3).has_value());
}

TEST_F(TeamSeparation, TouchingTheOwnSideSeparatesTeamsSetToDoSo) {
  w.battle().mRobotCount = 2000;
  player->mIsSeperateHitTeammate = true;
  Obstacle("Player", {-2, 0.6f, 1.2f}, {3, 1, 0.6f});
  w.Tap(0);
  const auto x = RunUntilSeparated(3);
  ASSERT_TRUE(x.has_value());
  EXPECT_GT(*x, -2.0f);
}

TEST_F(TeamSeparation, GeneralOrderFourSecondsAfterTheTap) {
  w.Tap(0);
  EXPECT_FALSE(RunUntilSeparated(3.9).has_value());
  ASSERT_TRUE(RunUntilSeparated(0.3).has_value());
  EXPECT_GE(eng::Time::time() - w.battle().mBattleStartTime, 4.0f);
  // Free units now, moving with the team's velocity; the body stops.
  EXPECT_TRUE(player->mRigidbody->isKinematic());
  EXPECT_FALSE(player->mCollider->enabled());
  for (const auto& u : player->mRobotList) {
    EXPECT_TRUE(u->mIsMoveBySelf);
    EXPECT_FALSE(u->mRigidbody->isKinematic());
    EXPECT_LT(u->mRigidbody->velocity().x, -1.0f);
  }
}

TEST_F(TeamSeparation, NoGeneralOrderAfterAThousandUnits) {
  w.battle().mRobotCount = 1000;  // the tap adds this battle's 9 units
  w.Tap(0);
  EXPECT_FALSE(RunUntilSeparated(6).has_value());
  EXPECT_FALSE(w.battle().mIsBattleFinish);
}

TEST_F(TeamSeparation, ArrowAngleTurnsTheMarch) {
  w.battle().mRobotCount = 2000;
  w.Tap(350);  // -10 degrees: awesome, the march turns by +5 degrees about the vertical
  EXPECT_EQ(BattleTable::mInstance->mArrowResult, ArrowResult::awesome);
  EXPECT_FLOAT_EQ(BattleTable::mInstance->mArrowAngle, -10);
  w.world().Seconds(1.0);
  EXPECT_FLOAT_EQ(player->mTeamMoveAngle, -5);
  EXPECT_FLOAT_EQ(player->mPowerUpRate, ConfigManager::mInstance->mUnitPowerFactor[3]);
  const eng::Vec3 v = player->mRigidbody->velocity();
  // +5 degrees about +Y turns -x toward +z in this left-handed world.
  EXPECT_LT(v.x, 0);
  EXPECT_NEAR(std::atan2(v.z, -v.x) * 57.29578f, 5.0f, 0.5f);
}

TEST_F(TeamSeparation, AMarchingTeamSeesTheOtherSidesMarchingTeamBeforeTheyTouch) {
  w.battle().mRobotCount = 2000;  // no general order: only a ray or a contact separates
  RobotTeam* enemy = w.teams().mEnemyTeamInBattleList[0].Get();
  enemy->transform()->SetPosition({-14, 0, 0});
  w.world().Frames(1);
  w.Tap(0);
  const auto half_x = [](const RobotTeam* team) {
    const auto* box = dynamic_cast<const eng::BoxCollider*>(team->mCollider.Get());
    return box ? 0.5f * box->size().x : 0.0f;
  };
  ASSERT_TRUE(
      w.world().engine().RunUntil([&] { return player->mIsSeparated || enemy->mIsSeparated; }, 8 * 30));
  // Bodies still apart: one ray, cast from a team's centre 5 m ahead, met the other team's body.
  const float gap = std::fabs(player->transform()->position().x - enemy->transform()->position().x) -
                    half_x(player) - half_x(enemy);
  EXPECT_GT(gap, 1.0f);
  EXPECT_LT(gap, 5.0f);
  EXPECT_LT(eng::Time::time() - w.battle().mBattleStartTime, 4.0f);
}
