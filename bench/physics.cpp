// 500 dynamic boxes dropped on a ground slab, 300 fixed steps: our physics layer (components,
// transforms written back, contact events) against the same world in bare Bullet, in one run.
// Both sides use the same shapes, masses, friction, no damping and no sleeping, so they do the
// same Bullet work; the ratio is what the layer adds.

#include "engine/physics/Physics.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchKit.h"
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

using bench::Clock;
using bench::Median;
using bench::Seconds;

struct Result {
  double seconds;
  double meanHeight;
  size_t contacts;
};

Result RunOurs() {
  eng::EngineConfig cfg;
  cfg.headless = true;
  eng::Engine engine(cfg);
  eng::PhysicsWorld* physics = eng::PhysicsWorld::Install(engine);
  eng::GameObject* ground = eng::GameObject::Create("ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>(eng::Vec3(100, 1, 100));
  std::vector<eng::Rigidbody*> bodies;
  for (int i = 0; i < kBoxes; ++i) {
    eng::GameObject* go = eng::GameObject::Create("box");
    const btVector3 p = StartOf(i);
    go->transform()->SetPosition({p.x(), p.y(), p.z()});
    go->AddComponent<eng::BoxCollider>();
    auto* rb = go->AddComponent<eng::Rigidbody>();
    rb->SetAngularDrag(0);
    bodies.push_back(rb);
  }
  eng::Physics::OverlapSphere({0, -100, 0}, 0.1f);  // any query builds what is pending
  const auto t0 = Clock::now();
  for (int s = 0; s < kSteps; ++s) physics->FixedStep(kDt);
  const auto t1 = Clock::now();
  double h = 0;
  for (eng::Rigidbody* rb : bodies) h += rb->transform()->position().y;
  return {Seconds(t0, t1), h / kBoxes, physics->contactPairCount()};
}

Result RunBare() {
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
  const auto t0 = Clock::now();
  for (int s = 0; s < kSteps; ++s) world.stepSimulation(kDt, 0, kDt);
  const auto t1 = Clock::now();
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
  std::vector<double> ours, bare;
  Result lastOurs{}, lastBare{};
  for (int r = 0; r < kRounds; ++r) {  // alternate, so that both see the same machine noise
    lastBare = RunBare();
    lastOurs = RunOurs();
    bare.push_back(lastBare.seconds);
    ours.push_back(lastOurs.seconds);
  }
  const double o = Median(ours), b = Median(bare);
  std::printf("physics: %d boxes, %d steps of %.2f s, median of %d rounds\n", kBoxes, kSteps, kDt, kRounds);
  std::printf("  bare Bullet : %8.2f ms total, %6.3f ms/step  (mean height %.3f, %zu touching pairs)\n",
              b * 1e3, b * 1e3 / kSteps, lastBare.meanHeight, lastBare.contacts);
  std::printf("  our layer   : %8.2f ms total, %6.3f ms/step  (mean height %.3f, %zu touching pairs)\n",
              o * 1e3, o * 1e3 / kSteps, lastOurs.meanHeight, lastOurs.contacts);
  std::printf("  peak RSS    : %ld KiB\n", bench::PeakRssKiB());
  std::printf("physics: step vs bare Bullet %.3f (goal <= 1.15)\n", o / b);
  return 0;
}
