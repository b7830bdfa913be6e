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

// The pose is written only when a part is looked at; whoever looks, whenever, must see exactly what
// writing it every frame would have left there — down to the bow's tip hanging below the arm.
namespace {
struct Figure {
  GameObject* root = nullptr;
  Transform* body = nullptr;
  Transform* arm = nullptr;
  Transform* tip = nullptr;  // not a part: hangs on the posed arm, as a fire point does
  MeshAnimPlayer* player = nullptr;
};
// Figures stand on the same spot (nothing collides here), so their world points compare bit for bit.
Figure MakeFigure(const char* name) {
  Figure f;
  f.root = GameObject::Create(name);
  f.root->transform()->SetPosition({1, 0, 2});
  f.body = GameObject::Create("body", f.root->transform())->transform();
  f.body->SetLocalPosition({0, 0.5f, 0});
  f.arm = GameObject::Create("arm_r", f.body)->transform();
  f.arm->SetLocalPosition({0.3f, 0.4f, 0});
  f.tip = GameObject::Create("tip", f.arm)->transform();
  f.tip->SetLocalPosition({0, -0.5f, 0.2f});
  f.player = f.root->AddComponent<MeshAnimPlayer>();
  return f;
}
Vec3 Tip(const Figure& f) { return f.tip->position(); }
}  // namespace

TEST(MeshAnimPlayer, ALookAtAnyMomentSeesWhatAnEveryFrameLookSees) {
  gs::test::TestWorld world;
  Figure watched = MakeFigure("watched");
  Figure unwatched = MakeFigure("unwatched");
  // Blends, a loop, a one-shot restarted half way, a stop and a walk again.
  const std::pair<const char*, int> script[] = {{"walk", 7}, {"attack", 4}, {"attack", 9}, {"idle", 13},
                                                {"", 3},     {"walk", 5},   {"die", 30}};
  for (auto [clip, frames] : script) {
    for (Figure* f : {&watched, &unwatched}) {
      if (*clip)
        ASSERT_TRUE(f->player->Play(clip));
      else
        f->player->Stop();
    }
    for (int i = 0; i < frames; ++i) {
      world.Frames(1);
      if (watched.player->posePending()) watched.player->WritePendingPose();  // written every frame
    }
    EXPECT_EQ(Tip(unwatched), Tip(watched)) << clip;  // bit for bit
    EXPECT_EQ(unwatched.arm->localRotation(), watched.arm->localRotation()) << clip;
    EXPECT_EQ(unwatched.body->localPosition(), watched.body->localPosition()) << clip;
  }
}

TEST(MeshAnimPlayer, CodeThatMovesAPartAfterThePoseIsWorkedOutKeepsItsMove) {
  gs::test::TestWorld world;
  Figure f = MakeFigure("robot");
  ASSERT_TRUE(f.player->Play("walk"));
  world.Frames(4);  // a pose is owed to the arm
  const Quat held = QuatFromEuler({0, 0, 90});
  f.arm->SetLocalRotation(held);
  EXPECT_EQ(f.arm->localRotation(), glm::normalize(held));
  EXPECT_NE(f.body->localPosition(), Vec3(0, 0.5f, 0));  // the owed pose reached the other parts
}

TEST(MeshAnimPlayer, AGoneOrStoppedPlayerLeavesItsLastPoseAndLetsTheParts) {
  gs::test::TestWorld world;
  Figure f = MakeFigure("robot");
  Figure stopped = MakeFigure("stopped");
  Figure reference = MakeFigure("reference");
  for (Figure* g : {&f, &stopped, &reference}) ASSERT_TRUE(g->player->Play("walk"));
  world.Frames(5);
  const Vec3 tip = Tip(reference);
  Destroy(f.player);
  stopped.player->Stop();
  world.Frames(3);  // the player is freed at the end of its frame
  EXPECT_EQ(f.arm->pendingPose(), nullptr);
  EXPECT_EQ(Tip(f), tip);  // the pose it owed was written before it went
  EXPECT_EQ(stopped.arm->localRotation(), Quat(1, 0, 0, 0));
  EXPECT_EQ(stopped.body->localPosition(), Vec3(0, 0.5f, 0));
  // A figure destroyed with its player in the same frame is read by nobody afterwards.
  Destroy(stopped.root);
  world.Frames(1);
  EXPECT_EQ(reference.arm->pendingPose(), reference.player);
}
