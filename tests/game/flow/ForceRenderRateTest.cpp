// The frame pacing component as a scene would hold it: the frame settings it takes, and the
// physics stepped by hand, two fixed steps for every one of the game's.
#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/ForceRenderRate.h"
#include "tests/support/TestWorld.h"

namespace gs::test {
namespace {

// A free body gliding at 1 m/s along x (no gravity, no drag); its x after `seconds`.
struct Glider {
  eng::Rigidbody* body = nullptr;
  Glider() {
    eng::GameObject* go = eng::GameObject::Create("Glider");
    go->AddComponent<eng::SphereCollider>();
    body = go->AddComponent<eng::Rigidbody>();
    body->SetUseGravity(false);
    body->SetDrag(0);
  }
  float x() const { return body->transform()->position().x; }
};

TEST(ForceRenderRate, TakesTheFrameSettingsAndStepsThePhysicsTwicePerFixedStep) {
  TestWorld world;
  app::InstallCoreServices(world.engine());
  Glider glider;
  world.Frames(1);
  glider.body->SetVelocity({1, 0, 0});
  world.Seconds(1);
  const float alone = glider.x();
  EXPECT_NEAR(alone, 1.0f, 0.05f);

  eng::GameObject* pacer = eng::GameObject::Create("Pacer");
  auto* rate = pacer->AddComponent<ForceRenderRate>();
  EXPECT_FLOAT_EQ(rate->Rate, 50);
  world.Frames(1);
  EXPECT_FALSE(eng::Time::vSync());
  EXPECT_EQ(eng::Time::targetFrameRate(), 9999);
  EXPECT_FALSE(eng::Physics::autoSimulation());
  const float start = glider.x();
  world.Seconds(1);
  EXPECT_NEAR(glider.x() - start, 2.0f, 0.1f);
  // Each frame's end moves the next frame's time on by 1 / Rate.
  const double next = rate->nextFrameTime();
  world.Frames(3);
  EXPECT_NEAR(rate->nextFrameTime() - next, 3.0 / 50, 1e-9);

  // Gone: the physics steps itself again.
  eng::Destroy(pacer);
  world.Frames(1);
  EXPECT_TRUE(eng::Physics::autoSimulation());
  const float after = glider.x();
  world.Seconds(1);
  EXPECT_NEAR(glider.x() - after, 1.0f, 0.05f);
}

TEST(ForceRenderRate, ARateOfZeroOrLessPacesNothing) {
  TestWorld world;
  app::InstallCoreServices(world.engine());
  for (float r : {0.0f, -5.0f}) {
    eng::GameObject* pacer = eng::GameObject::Create("Pacer");
    auto* rate = pacer->AddComponent<ForceRenderRate>();
    rate->Rate = r;
    world.Frames(2);
    const double next = rate->nextFrameTime();
    world.Frames(5);
    EXPECT_EQ(rate->nextFrameTime(), next) << r;
    eng::Destroy(pacer);
    world.Frames(1);
  }
}

}  // namespace
}  // namespace gs::test
