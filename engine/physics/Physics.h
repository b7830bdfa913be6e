#pragma once
// World queries and the layer collision matrix. All of them work on the installed PhysicsWorld;
// with none installed the queries find nothing. Queries see bodies where the last fixed step left
// them (plus colliders added since); colliders of destroyed objects are skipped. A ray that starts
// inside a collider does not hit that collider.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  // Everything but layer 2 ("Ignore Raycast").
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest hit along `direction` (need not be normalised) within `max_distance` metres.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float max_distance = kInfinity,
                      uint32_t layer_mask = kDefaultRaycastLayers, RaycastHit* hit = nullptr);
  // Every collider on the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float max_distance = kInfinity,
                                            uint32_t layer_mask = kDefaultRaycastLayers);
  // Colliders touching or inside the sphere / box, each once, in broadphase order.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                              uint32_t layer_mask = kAllLayers);
  static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& half_extents,
                                           const Quat& rotation = Quat(1, 0, 0, 0),
                                           uint32_t layer_mask = kAllLayers);

  // Layer collision matrix (symmetric; every pair collides until told otherwise). Contacts that
  // become ignored end at the next step.
  static void IgnoreLayerCollision(int layer_a, int layer_b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer_a, int layer_b);

  // Whether queries report trigger colliders; default true.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Whether every fixed step steps the world (default true). Off, only Simulate steps it.
  static bool autoSimulation();
  static void SetAutoSimulation(bool on);
  // One step of `step` seconds now (ignored when not positive).
  static void Simulate(float step);

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
};

}  // namespace eng
