#pragma once
// The engine's one physics world (a Bullet discrete dynamics world). Whoever creates the Engine
// installs it; components find it through the engine. Each fixed step (0.02 s, one substep,
// single-threaded, deterministic):
//   1. pending colliders / bodies are built; transforms moved by code teleport their bodies;
//      kinematic bodies take their transform's pose;
//   2. forces added since the last step, gravity (0, -9.81, 0) and drag v ← v / (1 + drag·dt)
//      change the velocities (Bullet's own damping is off);
//   3. Bullet steps once (positions: x ← x + v·dt with the new v);
//   4. dynamic bodies that moved write their world pose to their transforms;
//   5. contact and trigger begin / end events go to the components of both objects.
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"

namespace eng {

namespace physics_internal {
struct WorldImpl;
}

class PhysicsWorld final : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // Adds the world to `engine` once; returns the installed one on later calls.
  static PhysicsWorld* Install(Engine& engine);
  // The current engine's world, or null when none is installed.
  static PhysicsWorld* Get();

  void FixedStep(float fixed_dt) override;
  void OnComponentDestroyed(Component* component) override;

  size_t bodyCount() const;
  size_t colliderCount() const;
  size_t contactPairCount() const;  // pairs touching after the last step

  // What Bullet holds after the last step, for comparing our world with a bare one doing the same
  // battle: objects in the broadphase, pairs whose bounds overlap, manifolds, contact points.
  struct Work {
    size_t objects = 0, overlaps = 0, manifolds = 0, points = 0;
  };
  Work work() const;
  // Runs in every step after the velocity update, just before Bullet moves the bodies: a benchmark
  // reads the poses and velocities Bullet starts from there, to step a bare world the same way.
  void SetBeforeBulletStep(std::function<void()> fn);

  physics_internal::WorldImpl& impl() { return *mImpl; }

 private:
  std::unique_ptr<physics_internal::WorldImpl> mImpl;
};

}  // namespace eng
