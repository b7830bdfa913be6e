/*
 * Exercises the small scene components one by one in a bare test world, without starting the game.
 * Each test adds a component to a fresh object, sets its fields, runs a fixed number of frames and
 * reads what became of the object. Time comes from the frame count at 1/30 s a frame, so delays
 * and angles can be worked out by hand. Objects expected to vanish are watched through references,
 * which turn false once their object is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/SceneHelpers.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace gs;

TEST(SceneHelpers, DestroySelfAtZeroGoesOnTheFirstFrameAndZeroSpinChangesNothing) {
  gs::test::TestWorld world;
  eng::GameObject* doomed = eng::GameObject::Create("doomed");
  doomed->AddComponent<DestorySelf>()->mDelayTime = 0;
  eng::Ref<eng::GameObject> ref(doomed);
  eng::GameObject* later = eng::GameObject::Create("later");
  later->AddComponent<DestorySelf>()->mDelayTime = 0.5f;
  eng::Ref<eng::GameObject> later_ref(later);

  eng::GameObject* spinner = eng::GameObject::Create("spinner");
  spinner->transform()->SetLocalEulerAngles({10, 20, 30});
  const eng::Quat before = spinner->transform()->localRotation();
  auto* rot = spinner->AddComponent<RotateSelf>();
  rot->mTransform = spinner->transform();

  world.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(later_ref);
  EXPECT_EQ(spinner->transform()->localRotation(), before);
  // Sixteen frames in all are about 0.53 s, just past the 0.5 s delay.
  world.Frames(15);
  EXPECT_FALSE(later_ref);
}

TEST(SceneHelpers, NoDrawingRayCastOverAButtonBlocksItsTouches) {
  gs::test::UiWorld ui;
  int clicks = 0;
  ui.MakeButton("Start", {0.5f, 0.5f}, {0, 0}, {300, 120}, &clicks);
  ui.Tap(ui.Px({540, 960}));
  // Shows that the tap reaches the button while it is uncovered, so an unchanged count later can
  // only come from the cover.
  ASSERT_EQ(clicks, 1);
  eng::RectTransform* cover = ui.Box("Cover", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
  cover->gameObject()->AddComponent<NoDrawingRayCast>();
  ui.Tap(ui.Px({540, 960}));
  EXPECT_EQ(clicks, 1);
  std::vector<eng::UiDrawItem> items;
  // The component must block touches yet add nothing to what is drawn, so none of the draw items
  // may name it as their source.
  eng::Canvas::CollectDrawList(items);
  for (const auto& it : items)
    EXPECT_NE(it.source, cover->gameObject()->GetComponent<NoDrawingRayCast>()->GetInstanceID());
}

TEST(SceneHelpers, RotateSelfTurnsOnPastNinetyDegreesAboutEveryAxis) {
  struct Case {
    eng::Vec3 start, speed;
    int frames;  // of 1/30 s
    eng::Vec3 want;
  };
  // The wanted angle is start + speed * frames / 30: 45 degrees a second for 300 frames gives 450,
  // a full turn and 90, and 80 + 30 gives 110.
  for (const Case& c :
       {Case{{0, 0, 0}, {90, 0, 0}, 90, {270, 0, 0}}, Case{{0, 0, 0}, {0, 45, 0}, 300, {0, 90, 0}},
        Case{{80, 0, 0}, {30, 0, 0}, 30, {110, 0, 0}}, Case{{0, 0, 0}, {60, 30, 0}, 120, {240, 120, 0}},
        Case{{0, 0, 0}, {-90, 0, 0}, 60, {-180, 0, 0}}}) {
    gs::test::TestWorld world;
    eng::GameObject* spinner = eng::GameObject::Create("spinner");
    spinner->transform()->SetLocalEulerAngles(c.start);
    auto* rot = spinner->AddComponent<RotateSelf>();
    rot->mTransform = spinner->transform();
    rot->mSpeed = c.speed;
    world.Frames(c.frames);
    const eng::Quat want = eng::QuatFromEuler(c.want);
    const eng::Quat got = spinner->transform()->localRotation();
    // Different Euler angles can describe the same rotation, so two turned directions are compared
    // instead of the angles. Two directions are needed because a turn about one of them would
    // leave it unchanged.
    for (const eng::Vec3 v : {eng::Vec3(0, 1, 0), eng::Vec3(0, 0, 1)}) {
      const eng::Vec3 d = got * v - want * v;
      EXPECT_LT(glm::length(d), 0.02f) << c.want.x << "," << c.want.y << " along " << v.y;
    }
  }
}

TEST(SceneHelpers, RotateSelfGoesOnFromWhereSomethingElseTurnedIt) {
  gs::test::TestWorld world;
  eng::GameObject* spinner = eng::GameObject::Create("spinner");
  auto* rot = spinner->AddComponent<RotateSelf>();
  rot->mTransform = spinner->transform();
  rot->mSpeed = {90, 0, 0};
  // 31 frames at 90 degrees a second give 93 degrees. After the reset, 60 frames add 180, which is
  // the wanted result; a component that kept its own running angle would end at 273.
  world.Frames(31);
  spinner->transform()->SetLocalEulerAngles({0, 0, 0});
  world.Frames(60);
  const eng::Vec3 up = spinner->transform()->localRotation() * eng::Vec3(0, 1, 0);
  const eng::Vec3 want = eng::QuatFromEuler({180, 0, 0}) * eng::Vec3(0, 1, 0);
  EXPECT_LT(glm::length(up - want), 0.02f);
}
