#include <gtest/gtest.h>

#include "engine/anim/MeshAnimPlayer.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
// Down direction of a limb after its pose, in its parent's space.
Vec3 Down(Transform* limb) { return limb->localRotation() * Vec3(0, -1, 0); }
}  // namespace

TEST(MeshAnimPlayer, WalkSwingsLegsInOppositePhaseAndAttackReturnsToRest) {
  gs::test::TestWorld world;
  GameObject* robot = GameObject::Create("robot");
  GameObject* model = GameObject::Create("model", robot->transform());  // parts may sit deeper
  GameObject* body = GameObject::Create("body", model->transform());
  Transform* legL = GameObject::Create("leg_l", body->transform())->transform();
  Transform* legR = GameObject::Create("leg_r", body->transform())->transform();
  Transform* armR = GameObject::Create("arm_r", body->transform())->transform();
  auto* player = robot->AddComponent<MeshAnimPlayer>();
  player->blendTime = 0;

  ASSERT_TRUE(player->Play("walk"));
  world.Frames(3);  // a sixth of the 0.6 s stride: sin = 0.866, 30 degrees of swing at most
  EXPECT_NEAR(Angle(Down(legL), Vec3(0, -1, 0)), 30 * 0.866f, 0.5f);
  EXPECT_NEAR(Angle(Down(legR), Vec3(0, -1, 0)), 30 * 0.866f, 0.5f);
  EXPECT_LT(Down(legL).z * Down(legR).z, 0.0f);           // one forward, one back
  EXPECT_GT(body->transform()->localPosition().y, 0.0f);  // the bob

  ASSERT_TRUE(player->Play("attack"));
  EXPECT_FALSE(player->Play("dance"));
  EXPECT_EQ(player->currentClip(), "attack");
  world.Frames(8);  // mid swing
  EXPECT_GT(Angle(Down(armR), Vec3(0, -1, 0)), 20.0f);
  world.Frames(10);  // past the 0.5 s clip
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(Angle(Down(armR), Vec3(0, -1, 0)), 0.0f, 0.1f);
}
