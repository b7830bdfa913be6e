// The board in the real game: start-up to the main screen, the start-bonus card claimed, then a
// merge by pointer input as a player makes it.
#include <gtest/gtest.h>

#include "content/prefabs/grid/GridBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/RobotTeam.h"
#include "game/core/AccountAccess.h"
#include "game/flow/MainUI.h"
#include "game/roster/GridEvents.h"
#include "game/roster/RobotGridManager.h"
#include "tests/support/GameScenario.h"

namespace gs::test {
namespace {

// Taps every shown button of that name until none is left (cards that stack).
void TapAll(TestWorld& world, const char* name) {
  for (int i = 0; i < 5; ++i) {
    eng::GameObject* go = eng::GameObject::Find(name);
    if (!go || !go->activeInHierarchy()) return;
    const eng::Vec4 r = eng::RectTransform::Of(go)->GetScreenRect();
    eng::InputInjector::Tap({r.x + r.z / 2, r.y + r.w / 2});
    world.Seconds(1.5);
  }
}

TEST(MainScreenBoard, APlayerMergesTwoTeamsAndTheSaveHoldsTheMergedTeam) {
  GameScenario game;
  ASSERT_TRUE(game.Start());
  TestWorld& world = game.world();
  world.Seconds(2);
  TapAll(world, "ClaimButton");
  // The first start's tutorial: draw a team (its card), then the merge page.
  TapAll(world, "OkButton");
  TapAll(world, "ClaimButton");
  TapAll(world, "CloseButton");
  ASSERT_FALSE(GridEvents::Current() && GridEvents::Current()->IsInputBlocked())
      << "a panel still holds the touches";

  RobotGridManager* grid = RobotGridManager::mInstance;
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->gameObject()->activeInHierarchy());
  RobotGrid* home = grid->FindGrid(104);
  ASSERT_NE(home->team(), nullptr);
  const int id = home->team()->mTeamID;
  // A free cell (the tutorial's team took one).
  int free_cell = 0;
  for (int cell : {105, 103, 204, 203, 205, 304, 303, 305})
    if (!free_cell && grid->FindGrid(cell)->IsEmpty()) free_cell = cell;
  ASSERT_NE(free_cell, 0);
  RobotGrid* other = grid->FindGrid(free_cell);
  ASSERT_NE(grid->AddRobotTeamToGrid(id, free_cell, false), nullptr);

  const eng::Camera* cam = grid->mCamera.Get() ? grid->mCamera.Get() : eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  auto px = [&](int cell) {
    const eng::Vec3 s = cam->WorldToScreenPoint(content::CellPosition(cell));
    return eng::Vec2(s.x, s.y);
  };
  for (int cell : {104, free_cell}) {
    const eng::GameObject* over = eng::EventSystem::RaycastTop(px(cell));
    EXPECT_EQ(over, nullptr) << "cell " << cell << " is under the interface element " << over->name();
  }
  eng::InputInjector::PointerDown(px(free_cell));
  world.Frames(1);
  eng::InputInjector::PointerMove(px(104));
  world.Frames(1);
  eng::InputInjector::PointerUp(px(104));
  world.Frames(2);

  ASSERT_NE(home->team(), nullptr);
  EXPECT_EQ(home->team()->mTeamID, id + 1);
  EXPECT_TRUE(other->IsEmpty());
  const std::string saved = account::GetString("Account.RobotTeamGrid");
  EXPECT_NE(saved.find(std::to_string(id + 1) + ":104,"), std::string::npos) << saved;
  EXPECT_EQ(saved.find(":" + std::to_string(free_cell) + ","), std::string::npos) << saved;
}

}  // namespace
}  // namespace gs::test
