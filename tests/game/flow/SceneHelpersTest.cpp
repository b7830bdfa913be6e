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
  world.Frames(15);
  EXPECT_FALSE(later_ref);
}

TEST(SceneHelpers, NoDrawingRayCastOverAButtonBlocksItsTouches) {
  gs::test::UiWorld ui;
  int clicks = 0;
  ui.MakeButton("Start", {0.5f, 0.5f}, {0, 0}, {300, 120}, &clicks);
  ui.Tap(ui.Px({540, 960}));
  ASSERT_EQ(clicks, 1);
  eng::RectTransform* cover = ui.Box("Cover", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
  cover->gameObject()->AddComponent<NoDrawingRayCast>();
  ui.Tap(ui.Px({540, 960}));
  EXPECT_EQ(clicks, 1);
  std::vector<eng::UiDrawItem> items;
  eng::Canvas::CollectDrawList(items);
  for (const auto& it : items) EXPECT_NE(it.source, cover->gameObject()->GetComponent<NoDrawingRayCast>()->GetInstanceID());
}
