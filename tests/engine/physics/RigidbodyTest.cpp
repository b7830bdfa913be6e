#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;
using gs::test::kDt;
using gs::test::kG;

namespace {
using PhysicsBody = gs::test::PhysicsTest;
}  // namespace

// Bullet integrates semi-implicitly: v[n+1] = v[n] + g·dt, then x[n+1] = x[n] + v[n+1]·dt.
// After N steps from rest: v = −g·N·dt and the drop is g·dt²·N(N+1)/2.
TEST_F(PhysicsBody, FreeFallFollowsTheSemiImplicitEulerSteps) {
  Rigidbody* rb = Ball("ball", {0, 100, 0});
  Steps(50);
  const float drop = kG * kDt * kDt * 50 * 51 / 2;  // 5.0031 m (the exact parabola gives 4.905)
  EXPECT_NEAR(rb->velocity().y, -kG * 50 * kDt, 1e-3f);
  EXPECT_NEAR(rb->position().y, 100 - drop, 1e-3f);
  EXPECT_NEAR(rb->transform()->position().y, 100 - drop, 1e-3f);  // written back
  EXPECT_FLOAT_EQ(rb->transform()->position().x, 0);
}

TEST_F(PhysicsBody, DragDividesVelocityByOnePlusDragTimesDtEachStep) {
  struct Case {
    float drag, angularDrag;
    bool gravity;
    int steps;
    Vec3 wantV, wantW;
  };
  const Case cases[] = {
      {0, 0, false, 10, {10, 0, 0}, {0, 5, 0}},
      {2,
       1,
       false,
       10,
       {10 / std::pow(1.04f, 10.0f), 0, 0},
       {0, 5 / std::pow(1.02f, 10.0f), 0}},                            // 6.7556, 4.1017
      {1, 0, true, 1, {10 / 1.02f, -kG * kDt / 1.02f, 0}, {0, 5, 0}},  // gravity is damped in the same step
  };
  for (const Case& c : cases) {
    Rigidbody* rb = Ball("ball", {0, 50, 0});
    rb->SetUseGravity(c.gravity);
    rb->SetDrag(c.drag);
    rb->SetAngularDrag(c.angularDrag);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 5, 0});
    Steps(c.steps);
    EXPECT_NEAR(rb->velocity().x, c.wantV.x, 1e-4f) << "drag " << c.drag;
    EXPECT_NEAR(rb->velocity().y, c.wantV.y, 1e-4f) << "drag " << c.drag;
    EXPECT_NEAR(rb->angularVelocity().y, c.wantW.y, 1e-4f) << "angular drag " << c.angularDrag;
    Destroy(rb->gameObject());
    world.Frames(1);
  }
}

TEST_F(PhysicsBody, ForceModesScaleByMassAndStep) {
  // Mass 2, value 4 along x (torque 4 about y), one step. A sphere of radius 0.5 and mass 2 has
  // inertia 0.4·2·0.25 = 0.2.
  struct Case {
    ForceMode mode;
    float dv, dw;
  };
  const Case cases[] = {
      {ForceMode::Force, 4.0f / 2 * kDt, 4.0f / 0.2f * kDt},  // 0.04, 0.4
      {ForceMode::Acceleration, 4.0f * kDt, 4.0f * kDt},      // 0.08, 0.08
      {ForceMode::Impulse, 4.0f / 2, 4.0f / 0.2f},            // 2, 20 (spin then capped)
      {ForceMode::VelocityChange, 4.0f, 4.0f},                // 4, 4
  };
  for (const Case& c : cases) {
    Rigidbody* rb = Ball("ball", {0, 50, 0});
    rb->SetMass(2);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetMaxAngularVelocity(100);
    rb->AddForce({2, 0, 0}, c.mode);  // accumulates: 2 + 2
    rb->AddForce({2, 0, 0}, c.mode);
    rb->AddTorque({0, 4, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.dv, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_NEAR(rb->position().x, c.dv * kDt, 1e-5f) << static_cast<int>(c.mode);
    EXPECT_NEAR(rb->angularVelocity().y, c.dw, 1e-3f) << static_cast<int>(c.mode);
    Steps(1);  // cleared after the step: nothing more is added
    EXPECT_NEAR(rb->velocity().x, c.dv, 1e-4f) << static_cast<int>(c.mode);
    Destroy(rb->gameObject());
    world.Frames(1);
  }
}

TEST_F(PhysicsBody, SpinIsClampedAndFrozenAxesStayStill) {
  Rigidbody* rb = Ball("ball", {0, 50, 0});
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  rb->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->angularVelocity().y, 7.0f, 1e-4f);  // default cap

  rb->SetConstraints(kFreezePositionY | kFreezeRotationX | kFreezeRotationZ);
  rb->SetUseGravity(true);
  rb->AddForce({1, 1, 0}, ForceMode::VelocityChange);
  rb->AddTorque({3, 0, 3}, ForceMode::VelocityChange);
  Steps(5);
  EXPECT_NEAR(rb->position().y, 50, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().x, 0, 1e-6f);
  EXPECT_NEAR(rb->angularVelocity().z, 0, 1e-6f);
  EXPECT_NEAR(rb->angularVelocity().y, 7.0f, 1e-3f);
}

TEST_F(PhysicsBody, KinematicIgnoresForcesAndFollowsItsTransform) {
  Rigidbody* rb = Ball("platform", {0, 5, 0});
  rb->SetIsKinematic(true);
  rb->AddForce({100, 0, 0}, ForceMode::Impulse);
  Steps(10);
  EXPECT_EQ(rb->position(), Vec3(0, 5, 0));  // no gravity, no force

  rb->transform()->SetPosition({3, 4, 5});
  Steps(1);
  EXPECT_EQ(rb->position(), Vec3(3, 4, 5));

  // MovePosition sweeps the body during the step and the transform follows it.
  rb->MovePosition({3, 4, 6});
  Steps(1);
  EXPECT_NEAR(rb->position().z, 6, 1e-5f);
  EXPECT_NEAR(rb->transform()->position().z, 6, 1e-5f);
  EXPECT_NEAR(rb->velocity().z, 1 / kDt, 1e-2f);  // what it pushes feels 50 m/s
}

// A kinematic body whose only collider is off (a unit riding on its team) is kept out of Bullet;
// it must follow its transform, feel the velocity of its moves and carry its trigger all the same.
class KinematicBody : public gs::test::PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KinematicBody, FollowsItsTransformFeelsItsMovesAndCarriesItsTrigger) {
  StaticBox("wall", {0, 5, 6}, {4, 4, 1});
  GameObject* rider = GameObject::Create("rider");
  rider->transform()->SetPosition({0, 5, 0});
  rider->AddComponent<SphereCollider>(0.5f)->SetEnabled(GetParam());
  Rigidbody* rb = rider->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  GameObject* sensor = GameObject::Create("sensor", rider->transform());
  sensor->transform()->SetLocalPosition({0, 0, 2});
  sensor->AddComponent<SphereCollider>(0.5f)->SetIsTrigger(true);
  std::vector<std::string> log;
  sensor->AddComponent<gs::test::ContactLog>(log);

  Steps(10);
  EXPECT_EQ(rb->position(), Vec3(0, 5, 0));
  rider->transform()->SetPosition({1, 5, 0});
  Steps(1);
  EXPECT_EQ(rb->position(), Vec3(1, 5, 0));
  EXPECT_NEAR(glm::length(rb->velocity()), 0, 1e-4f) << "a teleport carries no velocity";

  rb->MovePosition({1, 5, 1});
  Steps(1);
  EXPECT_NEAR(rider->transform()->position().z, 1, 1e-5f);
  EXPECT_NEAR(rb->velocity().z, 1 / kDt, 1e-2f);
  EXPECT_TRUE(log.empty());

  rb->MovePosition({1, 5, 3.5f});  // the sensor reaches into the wall
  Steps(2);
  rb->MoveRotation(QuatFromEuler({0, 180, 0}));  // and turns away from it
  Steps(2);
  EXPECT_NEAR(sensor->transform()->position().z, 1.5f, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"sensor:trigger-enter:wall", "sensor:trigger-exit:wall"}));
}

INSTANTIATE_TEST_SUITE_P(ColliderOnOrOff, KinematicBody, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Solid" : "WithoutSolid"; });

TEST_F(PhysicsBody, KinematicMoveShovesADynamicBody) {
  Rigidbody* pusher = Ball("pusher", {0, 5, 0});
  pusher->SetIsKinematic(true);
  Rigidbody* ball = Ball("ball", {1.05f, 5, 0});
  ball->SetUseGravity(false);
  for (int i = 1; i <= 10; ++i) {
    pusher->MovePosition({0.1f * i, 5, 0});
    Steps(1);
  }
  EXPECT_GT(ball->position().x, 1.5f);
  EXPECT_NEAR(pusher->position().x, 1.0f, 1e-5f);  // nothing pushes back
}

TEST_F(PhysicsBody, BodiesUnderAMovingParentWorkInWorldSpace) {
  GameObject* team = GameObject::Create("team");
  team->transform()->SetPosition({10, 0, 0});
  Rigidbody* rider = Ball("rider", {0, 0, 0});
  rider->transform()->SetParent(team->transform(), false);
  rider->transform()->SetLocalPosition({1, 0, 0});
  rider->SetIsKinematic(true);
  Rigidbody* faller = Ball("faller", {0, 0, 0});
  faller->transform()->SetParent(team->transform(), false);
  faller->transform()->SetLocalPosition({0, 5, 0});

  Steps(10);
  const float drop = kG * kDt * kDt * 10 * 11 / 2;  // 0.21582 m
  EXPECT_NEAR(faller->transform()->position().y, 5 - drop, 1e-4f);
  EXPECT_NEAR(faller->transform()->localPosition().y, 5 - drop, 1e-4f);
  EXPECT_NEAR(faller->transform()->position().x, 10, 1e-5f);

  // Moving the parent moves both; the falling child keeps its speed.
  team->transform()->SetPosition({20, 0, 0});
  Steps(1);
  EXPECT_NEAR(rider->position().x, 21, 1e-5f);
  EXPECT_NEAR(faller->position().x, 20, 1e-5f);
  EXPECT_NEAR(faller->velocity().y, -kG * 11 * kDt, 1e-3f);
  EXPECT_NEAR(faller->transform()->localPosition().x, 0, 1e-4f);

  // A turned parent: the child's world pose is still the body's, its local pose follows.
  team->transform()->SetRotation(AngleAxis(90, {0, 1, 0}));
  Steps(1);
  const Vec3 world_pos = faller->transform()->position();
  EXPECT_NEAR(glm::length(world_pos - faller->position()), 0, 1e-4f);
  EXPECT_NEAR(
      glm::length(team->transform()->TransformPoint(faller->transform()->localPosition()) - world_pos), 0,
      1e-4f);
}

TEST_F(PhysicsBody, RestsOnTheGroundAndWakesNeverSleep) {
  Ground();
  Rigidbody* ball = Ball("ball", {0, 2, 0});
  Steps(150);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(ball->velocity().y, 0, 0.05f);
  ball->AddForce({0, 0, 1}, ForceMode::VelocityChange);  // resting bodies still respond
  Steps(1);
  EXPECT_GT(ball->velocity().z, 0.5f);
}

TEST(PhysicsDeterminism, SameSceneTwiceGivesTheSameBits) {
  auto run = [] {
    gs::test::TestWorld w;
    PhysicsWorld* p = PhysicsWorld::Install(w.engine());
    gs::test::PhysicsTest::Ground();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 20; ++i) {
      GameObject* go = GameObject::Create("box");
      go->transform()->SetPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
      go->AddComponent<BoxCollider>();
      bodies.push_back(go->AddComponent<Rigidbody>());
    }
    for (int i = 0; i < 120; ++i) p->FixedStep(kDt);
    std::vector<float> state;
    for (Rigidbody* rb : bodies)
      for (int k = 0; k < 3; ++k) state.push_back(rb->position()[k]);
    return state;
  };
  EXPECT_EQ(run(), run());
}

TEST(PhysicsWithoutWorld, ComponentsKeepTheirSettingsAndDoNothing) {
  gs::test::TestWorld w;
  GameObject* go = GameObject::Create("ball");
  go->AddComponent<SphereCollider>(1.0f);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetMass(3);
  rb->SetVelocity({1, 2, 3});
  rb->AddForce({5, 0, 0});
  w.Frames(5);
  EXPECT_EQ(rb->velocity(), Vec3(1, 2, 3));
  EXPECT_EQ(go->transform()->position(), Vec3(0));
  EXPECT_EQ(rb->gameObject()->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2).empty());
  Destroy(go);
  w.Frames(1);
}

// The battle's pattern: units ride a marching team body as kinematic children with their colliders
// off, then break away as free bodies moving with the team's velocity.
TEST_F(PhysicsBody, RidersFollowAMarchingBodyAndBreakAwayWithItsVelocity) {
  GameObject* team = GameObject::Create("team");
  team->AddComponent<BoxCollider>(Vec3(3, 1, 3));
  Rigidbody* body = team->AddComponent<Rigidbody>();
  body->SetMass(10);
  body->SetUseGravity(false);
  std::vector<Rigidbody*> units;
  for (int i = 0; i < 3; ++i) {
    GameObject* u = GameObject::Create("unit", team->transform());
    u->transform()->SetLocalPosition({i - 1.0f, 1.0f, 0});
    u->AddComponent<SphereCollider>(0.3f)->SetEnabled(false);
    units.push_back(u->AddComponent<Rigidbody>());
    units.back()->SetIsKinematic(true);
  }
  for (int s = 0; s < 50; ++s) {
    body->AddForce({-40, 0, 0});  // 4 m/s² on 10 kg
    Steps(1);
  }
  const float teamX = -0.0016f * 1275;  // −Σ 0.08·k·dt for k = 1..50 = −2.04
  EXPECT_NEAR(body->velocity().x, -4, 1e-4f);
  EXPECT_NEAR(team->transform()->position().x, teamX, 1e-3f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(units[i]->transform()->position().x, teamX + (i - 1), 1e-3f);
    EXPECT_NEAR(units[i]->position().x, teamX + (i - 1), 0.1f);  // bodies follow a step behind
  }

  for (Rigidbody* u : units) {
    u->SetIsKinematic(false);
    u->SetVelocity(body->velocity());
    u->GetComponent<Collider>()->SetEnabled(true);
  }
  body->SetIsKinematic(true);
  team->GetComponent<Collider>()->SetEnabled(false);
  Steps(26);
  EXPECT_NEAR(team->transform()->position().x, teamX, 1e-3f);  // the team body stops
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(units[i]->velocity().x, -4, 1e-3f);
    EXPECT_NEAR(units[i]->transform()->position().x, teamX + (i - 1) - 4 * 26 * kDt, 1e-3f);
    EXPECT_LT(units[i]->transform()->position().y, 1.0f);  // falling now
  }
}

TEST_F(PhysicsBody, NonFiniteInputIsIgnored) {
  Ground();
  Rigidbody* rb = Ball("ball", {5, 1, 0});
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  rb->AddForce({nan, 0, 0});
  rb->AddTorque({0, inf, 0}, ForceMode::Impulse);
  rb->SetVelocity({nan, nan, nan});
  rb->SetMass(nan);
  rb->SetDrag(nan);
  rb->MovePosition({inf, 0, 0});
  rb->GetComponent<SphereCollider>()->SetRadius(nan);
  GameObject* odd = GameObject::Create("odd");
  odd->AddComponent<BoxCollider>(Vec3(nan, 1, 1));
  odd->transform()->SetPosition({nan, 0, 0});
  Steps(60);
  EXPECT_FLOAT_EQ(rb->mass(), 1);
  EXPECT_NEAR(rb->position().x, 5, 1e-3f);
  EXPECT_NEAR(rb->position().y, 0.5f, 0.03f);  // still a 0.5 ball, resting on the ground
  EXPECT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}));
}

// A capsule standing on its feet (centre 1 m up): it rests with its feet on the ground, and once
// lifted (a teleport) it moves and turns about the vertical through its feet; the transform, the
// body's own reading and rays agree with where the capsule is drawn.
TEST_F(PhysicsBody, OffCentreColliderMovesTurnsAndIsHitWhereItIsDrawn) {
  struct Case {
    uint32_t constraints;
    const char* what;
  };
  const Case cases[] = {
      {kFreezeRotationX | kFreezeRotationZ, "upright"},
      {kFreezeRotation, "no turning"},
      {0, "free"},
  };
  Ground();
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("unit");
    go->transform()->SetPosition({0, 0.2f, 0});
    auto* cap = go->AddComponent<CapsuleCollider>(0.5f, 2.0f);
    cap->SetCenter({0, 1, 0});
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    rb->SetConstraints(c.constraints);
    Steps(40);
    EXPECT_NEAR(go->transform()->position().y, 0, 0.03f) << c.what;  // feet on the ground
    go->transform()->SetPositionAndRotation({0, 5, 0}, Quat(1, 0, 0, 0));
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetVelocity({2, 0, 0});
    const float turn = c.constraints == kFreezeRotation ? 0.0f : 1.0f;
    rb->SetAngularVelocity({0, turn, 0});
    Steps(25);
    const Vec3 p = go->transform()->position();
    EXPECT_NEAR(p.x, 2 * 25 * kDt, 1e-3f) << c.what;
    EXPECT_NEAR(p.y, 5, 1e-3f) << c.what;
    EXPECT_NEAR(p.z, 0, 1e-3f) << c.what;
    EXPECT_NEAR(glm::length(rb->position() - p), 0, 1e-4f) << c.what;
    const Quat q = go->transform()->rotation();
    EXPECT_NEAR(std::fabs(glm::dot(rb->rotation(), q)), 1, 1e-5f) << c.what;
    EXPECT_NEAR(2 * std::acos(std::min(1.0f, std::fabs(q.w))), turn * 25 * kDt, 1e-3f) << c.what;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(p + Vec3(0, 5, 0), {0, -1, 0}, 10, Physics::kDefaultRaycastLayers, &hit))
        << c.what;
    EXPECT_EQ(hit.collider, cap) << c.what;
    EXPECT_NEAR(hit.point.y, p.y + 2, 0.02f) << c.what;  // the top of the capsule
    Destroy(go);
    world.Frames(1);
  }
}

// Benchmarks step a bare world from what ours is about to step from, and compare the work both
// hold: the hook must see the pose and velocity after the velocity update, before the move.
TEST_F(PhysicsBody, BeforeBulletStepSeesTheStartOfTheMoveAndWorkCountsTheContacts) {
  Ground();
  Rigidbody* rb = Ball("ball", {0, 3, 0});
  std::vector<std::pair<float, float>> seen;  // height and vertical velocity Bullet starts from
  physics->SetBeforeBulletStep([&] { seen.emplace_back(rb->position().y, rb->velocity().y); });
  Steps(2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[0].first, 3);              // not moved yet
  EXPECT_NEAR(seen[0].second, -kG * kDt, 1e-5f);  // gravity already added
  EXPECT_NEAR(seen[1].first, 3 - kG * kDt * kDt, 1e-5f);
  EXPECT_EQ(physics->work().objects, 2u);
  EXPECT_EQ(physics->work().overlaps, 0u);  // still high above the ground
  physics->SetBeforeBulletStep(nullptr);
  Steps(100);
  EXPECT_EQ(seen.size(), 2u);
  const PhysicsWorld::Work resting = physics->work();
  EXPECT_EQ(resting.overlaps, 1u);
  EXPECT_EQ(resting.manifolds, 1u);
  EXPECT_GE(resting.points, 1u);
}
