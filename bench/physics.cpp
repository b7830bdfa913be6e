// 500 dynamic boxes dropped on a ground slab, 300 fixed steps: our physics layer (components,
// transforms written back, contact events) against the same world in bare Bullet, in one run.
// Both sides use the same shapes, masses, friction, no damping and no sleeping, so they do the
// same Bullet work; the ratio is what the layer adds.
// A second scene is set up like a battle: the boxes are children of fifty team objects, each box
// has a component listening to its contacts, and every tenth box is put in place by code every
// step (a teleport). The bare side teleports the same bodies and reads every touching pair after
// each step, which is what contact events cost without the layer.

#include "engine/physics/Physics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchKit.h"
#include "engine/core/Collision.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kBoxes = 500;
constexpr int kSteps = 300;
constexpr int kRounds = 5;
constexpr float kDt = 0.02f;
constexpr float kFriction = 0.6f;

// Ten by ten columns, five high, every other layer shifted so that the stacks topple.
btVector3 StartOf(int i) {
  const int layer = i / 100, col = i % 10, row = (i / 10) % 10;
  const float shift = (layer % 2) * 0.35f;
  return {(col - 4.5f) * 1.4f + shift, 1.0f + layer * 1.3f, (row - 4.5f) * 1.4f + shift};
}

// Where a teleported box is put at step `s`: on a small circle above its start.
btVector3 TeleportTo(int i, int s) {
  const btVector3 start = StartOf(i);
  const float a = 0.05f * static_cast<float>(s) + static_cast<float>(i);
  return {start.x() + 0.3f * std::cos(a), 1.0f, start.z() + 0.3f * std::sin(a)};
}

// Counts the pairs its box touches, as game components listening to contacts do.
struct ContactCounter : eng::Component {
  int* touching = nullptr;
  void OnCollisionEnter(const eng::Collision&) override { ++*touching; }
  void OnCollisionExit(const eng::Collision&) override { --*touching; }
};

using bench::Clock;
using bench::Median;
using bench::Seconds;

struct Result {
  double seconds;
  double meanHeight;
  size_t contacts;
};

Result RunOurs(bool battleLike) {
  eng::EngineConfig cfg;
  cfg.headless = true;
  eng::Engine engine(cfg);
  eng::PhysicsWorld* physics = eng::PhysicsWorld::Install(engine);
  eng::GameObject* ground = eng::GameObject::Create("ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>(eng::Vec3(100, 1, 100));
  std::vector<eng::Rigidbody*> bodies;
  std::vector<eng::Transform*> teams;
  if (battleLike)
    for (int t = 0; t < kBoxes / 10; ++t) {
      eng::GameObject* team = eng::GameObject::Create("team");
      team->transform()->SetPosition({0.01f * static_cast<float>(t), 0, 0});
      teams.push_back(team->transform());
    }
  int touching = 0;
  for (int i = 0; i < kBoxes; ++i) {
    eng::GameObject* go =
        eng::GameObject::Create("box", battleLike ? teams[static_cast<size_t>(i / 10)] : nullptr);
    const btVector3 p = StartOf(i);
    go->transform()->SetPosition({p.x(), p.y(), p.z()});
    go->AddComponent<eng::BoxCollider>();
    auto* rb = go->AddComponent<eng::Rigidbody>();
    rb->SetAngularDrag(0);
    if (battleLike) go->AddComponent<ContactCounter>()->touching = &touching;
    bodies.push_back(rb);
  }
  eng::Physics::OverlapSphere({0, -100, 0}, 0.1f);  // any query builds what is pending
  const auto t0 = Clock::now();
  for (int s = 0; s < kSteps; ++s) {
    if (battleLike)
      for (int i = 0; i < kBoxes; i += 10) {
        const btVector3 p = TeleportTo(i, s);
        bodies[static_cast<size_t>(i)]->transform()->SetPosition({p.x(), p.y(), p.z()});
      }
    physics->FixedStep(kDt);
  }
  const auto t1 = Clock::now();
  double h = 0;
  for (eng::Rigidbody* rb : bodies) h += rb->transform()->position().y;
  return {Seconds(t0, t1), h / kBoxes, physics->contactPairCount()};
}

Result RunBare(bool battleLike) {
  bench::BareWorld bare;
  btDiscreteDynamicsWorld& world = bare.world;

  btBoxShape groundShape(btVector3(50, 0.5f, 50));
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  ground.setFriction(kFriction);
  world.addRigidBody(&ground);

  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < kBoxes; ++i) {
    auto shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    shape->calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape.get(), inertia);
    info.m_friction = kFriction;
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), StartOf(i)));
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
  }
  size_t seen = 0;
  const auto t0 = Clock::now();
  for (int s = 0; s < kSteps; ++s) {
    if (battleLike)
      for (int i = 0; i < kBoxes; i += 10) {
        const btTransform to(btQuaternion::getIdentity(), TeleportTo(i, s));
        bodies[static_cast<size_t>(i)]->setWorldTransform(to);
        bodies[static_cast<size_t>(i)]->setInterpolationWorldTransform(to);
      }
    world.stepSimulation(kDt, 0, kDt);
    if (battleLike)
      for (int m = 0; m < bare.dispatcher.getNumManifolds(); ++m)
        if (bare.dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0) ++seen;
  }
  const auto t1 = Clock::now();
  (void)seen;
  double h = 0;
  size_t touching = 0;
  for (auto& b : bodies) h += b->getWorldTransform().getOrigin().y();
  for (int i = 0; i < bare.dispatcher.getNumManifolds(); ++i)
    if (bare.dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0) ++touching;
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&ground);
  return {Seconds(t0, t1), h / kBoxes, touching};
}

}  // namespace

int main() {
  std::vector<double> ratios[2];
  Result lastOurs[2]{}, lastBare[2]{};
  double oursMs[2] = {}, bareMs[2] = {};
  for (int scene = 0; scene < 2; ++scene) {
    std::vector<double> ours, bare;
    for (int r = 0; r < kRounds; ++r) {  // alternate, so that both see the same machine noise
      lastBare[scene] = RunBare(scene == 1);
      lastOurs[scene] = RunOurs(scene == 1);
      bare.push_back(lastBare[scene].seconds);
      ours.push_back(lastOurs[scene].seconds);
      ratios[scene].push_back(lastOurs[scene].seconds / lastBare[scene].seconds);
    }
    oursMs[scene] = Median(ours) * 1e3;
    bareMs[scene] = Median(bare) * 1e3;
  }
  std::printf("physics: %d boxes, %d steps of %.2f s, median of %d rounds\n", kBoxes, kSteps, kDt, kRounds);
  const char* names[2] = {"loose boxes", "battle-like (parented, listened to, every tenth teleported)"};
  for (int scene = 0; scene < 2; ++scene) {
    std::printf("  %s\n", names[scene]);
    std::printf("    bare Bullet : %8.2f ms total, %6.3f ms/step  (mean height %.3f, %zu touching pairs)\n",
                bareMs[scene], bareMs[scene] / kSteps, lastBare[scene].meanHeight, lastBare[scene].contacts);
    std::printf("    our layer   : %8.2f ms total, %6.3f ms/step  (mean height %.3f, %zu touching pairs)\n",
                oursMs[scene], oursMs[scene] / kSteps, lastOurs[scene].meanHeight, lastOurs[scene].contacts);
  }
  std::printf("  peak RSS    : %ld KiB\n", bench::PeakRssKiB());
  std::printf("physics: step vs bare Bullet %.3f (goal <= 1.15)\n", Median(ratios[0]));
  std::printf(
      "physics: battle-like step (parented bodies, contact listeners, teleports) vs bare Bullet %.3f "
      "(goal <= 1.15)\n",
      Median(ratios[1]));
  return 0;
}
