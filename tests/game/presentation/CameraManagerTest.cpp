/*
 * Checks how the camera manager fills its two target groups and which virtual camera the rig shows
 * as a battle moves from overview to ready to fight and back. The first two tests call the update
 * methods directly and read the groups' targets, radii and centre. The last one goes through
 * GameBattleEvents, runs frames so that the rig can blend, and projects the targets through the
 * real camera to see that they are on screen. The fight radius eases over time, so its checks
 * depend on the frame's delta time and on repeated calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/rig/StateDrivenCamera.h"
#include "engine/render/rig/TargetGroup.h"
#include "engine/render/rig/VirtualCamera.h"
#include "game/battle/RobotBase.h"
#include "game/flow/GameEvents.h"
#include "game/presentation/CameraManager.h"
#include "tests/game/presentation/PresentationTestSupport.h"

using namespace gs;

namespace {

// Cell-like points on the player's side, row by row from the enemy.
std::vector<eng::Transform*> Cells(int count) {
  std::vector<eng::Transform*> cells;
  for (int i = 0; i < count; ++i) {
    eng::Transform* t = eng::GameObject::Create("Cell")->transform();
    // Seven columns centred on x = 0, with rows going back from z = -3. For i = 8 the column is 1
    // and the row is 1, which gives x = (1 - 3) * 1.7 = -3.4 and z = -3 - 1.7 = -4.7.
    t->SetPosition({(static_cast<float>(i % 7) - 3) * 1.7f, 0, -3 - static_cast<float>(i / 7) * 1.7f});
    cells.push_back(t);
  }
  return cells;
}

}  // namespace

using BattleCamera = gs::test::PresentationTest;

TEST_F(BattleCamera, ReadyTargetsAreEveryCellThenTheEnemyWithTheBoardsRadius) {
  CameraManager* cm = objects.mCameraManager;
  eng::TargetGroup* group = cm->mReadyFightingTargetGroup.Get();
  struct Row {
    int cells;
    float radius;
  };
  for (Row r : {Row{9, 4.0f}, Row{25, 2.8f}, Row{49, 1.0f}}) {
    SCOPED_TRACE(r.cells);
    const std::vector<eng::Transform*> cells = Cells(r.cells);
    cm->UpdateCameraReadyTarget(cells);
    const auto& targets = group->targets();
    // The group is shared by the three rounds, so this also shows that an update replaces the old
    // targets: the second round must hold 25 + 1 = 26, not 36.
    ASSERT_EQ(targets.size(), cells.size() + 1);
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(targets[i].transform.Get(), cells[i]);
    EXPECT_EQ(targets.back().transform.Get(), cm->mReadyFightingEnemyTarget.Get());
    for (const auto& t : targets) {
      EXPECT_NEAR(t.radius, r.radius, 1e-5f);
      EXPECT_EQ(t.weight, 1);
    }
    for (eng::Transform* c : cells) eng::Destroy(c->gameObject());
  }
}

TEST_F(BattleCamera, FightFramingRidesWithThePlayersTeamsUntilTheSidesMeetAndClosesHalfTheGapPerSecond) {
  CameraManager* cm = objects.mCameraManager;
  eng::TargetGroup* group = cm->mFightingTargtGroup.Get();
  ASSERT_FALSE(group->targets().empty());
  EXPECT_EQ(group->targets().front().transform.Get(), cm->mFightingCenter.Get());

  struct Case {
    const char* name;
    std::vector<FightingTeam> teams;
    eng::Vec3 centre;
    float spread;  // d before the offset
  };
  // The values of a FightingTeam read centre, dead, enemy; with the last two left out it is a
  // living team of the player.
  constexpr bool kEnemy = true;
  // The expected spread is the distance from the centre to the farthest living team, and at least
  // 1. In the case about means, the player's teams at z = 0 and 2 average to 1 and the enemy
  // stands at 5, so the centre is 3; a mean over the three teams would be about 2.33. The farthest
  // team, at 0, is 3 away.
  const std::vector<Case> cases{
      {"sides far apart: the player's teams",
       {{{-4, 0, -4}}, {{4, 0, 16}, false, kEnemy}},
       {-4, 0, -4},
       std::sqrt(64.0f + 400.0f)},
      {"closing in: part of the way", {{{0, 0, 0}}, {{0, 0, 13}, false, kEnemy}}, {0, 0, 3.25f}, 9.75f},
      {"sides met: the middle", {{{0, 0, 0}}, {{0, 0, 6}, false, kEnemy}}, {0, 0, 3}, 3},
      {"each side's mean, not its count",
       {{{0, 0, 0}}, {{0, 0, 2}}, {{0, 0, 5}, false, kEnemy}},
       {0, 0, 3},
       3},
      {"the dead do not count", {{{0, 0, 0}}, {{100, 0, 100}, true, kEnemy}, {{0, 0, 6}}}, {0, 0, 3}, 3},
      {"one team left frames at least 1", {{{5, 0, 5}}, {{-50, 0, 0}, true, kEnemy}}, {5, 0, 5}, 1},
      {"only the enemy left", {{{2, 0, 12}, false, kEnemy}, {{4, 0, 12}, false, kEnemy}}, {3, 0, 12}, 1},
      {"nobody left", {{{7, 0, 7}, true}}, {0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A reference into the group, so it follows what UpdateCameraFightingTarget writes to the
    // entry of the fighting centre.
    float& radius = group->targets().front().radius;
    radius = 20;
    cm->mFightingTargetRadiusOffset = 2;
    // No frame runs inside this loop, so the calls below work with this same delta time.
    const float dt = eng::Time::deltaTime();
    ASSERT_GT(dt, 0);
    cm->UpdateCameraFightingTarget(c.teams);
    const eng::Vec3 at = cm->mFightingCenter->position();
    EXPECT_LT(glm::length(at - c.centre), 1e-4f);
    const float goal = c.spread + 2;
    // One call moves the radius by dt / 2 of what is left. With a spread of 3 the goal is 5, so
    // the first step is -15 * dt / 2.
    EXPECT_NEAR(radius, 20 + (goal - 20) * dt * 0.5f, 1e-4f);
    // Many frames later the radius has settled on its goal.
    for (int i = 0; i < 600; ++i) cm->UpdateCameraFightingTarget(c.teams);
    // The gap shrinks by the factor 1 - dt / 2 per call and is not closed at a stroke, so the
    // tolerance depends on dt: from 20 to a goal of 3, 600 calls at 1/30 s leave about 0.0007.
    EXPECT_NEAR(radius, goal, 1e-3f);
  }
}

TEST_F(BattleCamera, TheBattleCallsSwitchTheFramingsAndTheFightStaysInView) {
  CameraManager* cm = objects.mCameraManager;
  eng::StateDrivenCamera* rig = objects.mRig;
  EXPECT_EQ(cm->mFightingTargetRadiusOffset, 1);
  ASSERT_NE(rig->activeCamera(), nullptr);
  EXPECT_EQ(rig->activeCamera(), cm->mSceneLoad.Get()) << "the rig starts on the overview";

  // The board of the first battle and the enemy side, framed on the main screen.
  const std::vector<eng::Transform*> cells = Cells(9);
  cm->UpdateCameraReadyTarget(cells);
  GameBattleEvents events;  // what the battle calls
  events.CameraReadyToFight();
  // Time for the blend to end; during it the view would still lie between the two cameras.
  world.Seconds(4);
  EXPECT_EQ(rig->activeCamera()->gameObject()->name(), "CM_ReadyToFight");
  for (const auto& t : cm->mReadyFightingTargetGroup->targets()) {
    const eng::Vec3 vp = camera->WorldToViewportPoint(t.transform->position());
    // x and y between 0 and 1 mean inside the picture. The test of z is needed too, because a
    // point behind the camera can project into the same range.
    EXPECT_TRUE(vp.x > 0 && vp.x < 1 && vp.y > 0 && vp.y < 1 && vp.z > 0) << vp.x << ", " << vp.y;
  }

  // The fight: a bomber widens the framing.
  events.CameraBattleStart();
  events.SetCameraRadiusOffset(3);
  EXPECT_EQ(cm->mFightingTargetRadiusOffset, 3);
  // Two teams meeting across the middle of the field: the close fight camera holds both.
  const std::vector<FightingTeam> teams{{{-3, 0, 1}}, {{3, 0, 7}, false, true}};
  // Updates and frames alternate, so the framing radius and the camera that follows it settle
  // together.
  for (int i = 0; i < 180; ++i) {
    cm->UpdateCameraFightingTarget(teams);
    world.Frames(1);
  }
  EXPECT_EQ(rig->activeCamera()->gameObject()->name(), "CM_Fighting");
  for (const FightingTeam& t : teams) {
    const eng::Vec3 vp = camera->WorldToViewportPoint(t.mTeamMemberCenter);
    EXPECT_TRUE(vp.x > 0 && vp.x < 1 && vp.y > 0 && vp.y < 1 && vp.z > 0) << vp.x << ", " << vp.y;
  }

  // The next rebuild: offset 2, a cut back to the overview.
  cm->SceneLoad();
  world.Frames(2);
  EXPECT_EQ(cm->mFightingTargetRadiusOffset, 2);
  EXPECT_EQ(rig->activeCamera(), cm->mSceneLoad.Get());
  // After two frames the camera already stands at the overview's position, which a slow blend
  // would not manage.
  EXPECT_LT(glm::length(camera->transform()->position() - cm->mSceneLoad->transform()->position()), 1e-4f);
}
