/*
 * Connects the engine's subsystem hooks to WorldImpl, which owns the Bullet world and does the
 * work. Install gives the engine one instance and registers the live components of the loaded
 * scenes; from then on the fixed-step hook drives the simulation and the destroy hook takes
 * components out of it. The counters only read WorldImpl's lists and Bullet's totals.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace eng {

PhysicsWorld::PhysicsWorld() : mImpl(std::make_unique<physics_internal::WorldImpl>()) {}

// Components still registered must be alive here: RemoveAll writes their last velocities and a
// null slot back into them.
PhysicsWorld::~PhysicsWorld() { mImpl->RemoveAll(); }

PhysicsWorld* PhysicsWorld::Install(Engine& engine) {
  if (PhysicsWorld* w = engine.GetSubsystem<PhysicsWorld>()) return w;
  PhysicsWorld* w = engine.AddSubsystem(std::make_unique<PhysicsWorld>());
  // Bodies and colliders that went live before the world existed join it now.
  if (Engine::Instance() != &engine) return w;
  std::vector<Scene*> scenes = SceneManager::LoadedScenes();
  scenes.push_back(SceneManager::DontDestroyOnLoadScene());
  for (Scene* scene : scenes) {
    if (!scene) continue;
    for (const auto& go : scene->objects()) {
      if (!go || go->IsDestroyed()) continue;
      for (const auto& c : go->components()) {
        if (!c->isActiveAndEnabled()) continue;
        // The order of the two calls does not matter. Both only queue a slot, and Flush creates
        // bodies before it attaches colliders.
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) w->mImpl->AddBody(rb);
        if (auto* col = dynamic_cast<Collider*>(c.get())) w->mImpl->AddCollider(col);
      }
    }
  }
  return w;
}

PhysicsWorld* PhysicsWorld::Get() {
  Engine* e = Engine::Instance();
  return e ? e->GetSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float fixed_dt) {
  if (mImpl->autoSimulation) mImpl->Step(fixed_dt);
}

void PhysicsWorld::OnComponentDestroyed(Component* component) {
  // The casts need an object whose destructor has not run yet. A component that was disabled
  // earlier has no slot, and both removals then return at once.
  if (auto* col = dynamic_cast<Collider*>(component))
    mImpl->RemoveCollider(col);
  else if (auto* rb = dynamic_cast<Rigidbody*>(component))
    mImpl->RemoveBody(rb);
}

size_t PhysicsWorld::bodyCount() const { return mImpl->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return mImpl->colliders.size(); }
size_t PhysicsWorld::contactPairCount() const { return mImpl->pairs.size(); }

void PhysicsWorld::SetBeforeBulletStep(std::function<void()> fn) { mImpl->beforeBullet = std::move(fn); }

PhysicsWorld::Work PhysicsWorld::work() const {
  Work w;
  auto& impl = *mImpl;
  w.objects = static_cast<size_t>(impl.world.getNumCollisionObjects());
  w.overlaps = static_cast<size_t>(impl.world.getPairCache()->getNumOverlappingPairs());
  w.manifolds = static_cast<size_t>(impl.dispatcher.getNumManifolds());
  // A manifold counts even while it holds no contact points, so points can be lower than
  // manifolds.
  for (int i = 0; i < impl.dispatcher.getNumManifolds(); ++i)
    w.points += static_cast<size_t>(impl.dispatcher.getManifoldByIndexInternal(i)->getNumContacts());
  return w;
}

}  // namespace eng
