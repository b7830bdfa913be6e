/*
 * A static front for the installed PhysicsWorld: each call looks the world up afresh, checks its
 * arguments and hands the work to WorldImpl. Without a world, setters do nothing, queries come
 * back empty and the settings' getters return defaults. Bad input is dropped the same quiet way,
 * so callers get no error.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace eng {

using physics_internal::ToBt;
using physics_internal::WorldImpl;

namespace {

WorldImpl* World() {
  PhysicsWorld* w = PhysicsWorld::Get();
  return w ? &w->impl() : nullptr;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Each layer's row in the matrix is a 32-bit mask, so a layer beyond 31 would make the shift
// invalid.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float max_distance, uint32_t layer_mask,
                      RaycastHit* hit) {
  WorldImpl* w = World();
  return w && w->Raycast(origin, direction, max_distance, layer_mask, hit, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float max_distance,
                                            uint32_t layer_mask) {
  std::vector<RaycastHit> hits;
  // Uses the same world call as Raycast, but passes a list to fill instead of a single hit.
  if (WorldImpl* w = World()) w->Raycast(origin, direction, max_distance, layer_mask, nullptr, &hits);
  return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layer_mask) {
  std::vector<Collider*> out;
  WorldImpl* w = World();
  // Written as !(radius > 0) so that NaN is refused along with zero and negative radii.
  if (!w || !(radius > 0) || !std::isfinite(radius) || !Finite(center)) return out;
  btSphereShape sphere(radius);
  w->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layer_mask, out);
  return out;
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& half_extents, const Quat& rotation,
                                           uint32_t layer_mask) {
  std::vector<Collider*> out;
  WorldImpl* w = World();
  // The sign of an extent is ignored, so (-1, 2, 1) queries the same box as (1, 2, 1); a zero
  // extent finds nothing.
  const Vec3 half = glm::abs(half_extents);
  if (!w || !Finite(center) || !Finite(half) || !(half.x > 0 && half.y > 0 && half.z > 0)) return out;
  const Quat q = glm::normalize(rotation);
  // Checked after normalising, where a NaN or infinite component of the rotation shows up as NaN.
  if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return out;
  btBoxShape box(ToBt(half));
  // Bullet takes the margin out of the box's half extents, so it must stay below the thinnest one.
  // A half extent of 0.02 gives a margin of 0.01; from 0.08 upwards it is 0.04.
  box.setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
  w->Overlap(box, btTransform(ToBt(q), ToBt(center)), layer_mask, out);
  return out;
}

void Physics::IgnoreLayerCollision(int layer_a, int layer_b, bool ignore) {
  if (!ValidLayer(layer_a) || !ValidLayer(layer_b)) return;
  // The matrix stores which pairs collide, the opposite of `ignore`, hence the negation.
  if (WorldImpl* w = World()) w->SetLayerCollision(layer_a, layer_b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer_a, int layer_b) {
  if (!ValidLayer(layer_a) || !ValidLayer(layer_b)) return false;
  WorldImpl* w = World();
  // A cleared bit means ignored: for layers 3 and 5, bit 5 (value 32) of row 3 is tested. Without
  // a world nothing counts as ignored.
  return w && !(w->matrix[layer_a] & (1u << layer_b));
}

bool Physics::queriesHitTriggers() {
  WorldImpl* w = World();
  return !w || w->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (WorldImpl* w = World()) w->queriesHitTriggers = hit;
}

bool Physics::autoSimulation() {
  WorldImpl* w = World();
  return !w || w->autoSimulation;
}

void Physics::SetAutoSimulation(bool on) {
  if (WorldImpl* w = World()) w->autoSimulation = on;
}

void Physics::Simulate(float step) {
  // Refuses NaN and infinity as well as zero and negative steps.
  if (!(step > 0) || !std::isfinite(step)) return;
  if (WorldImpl* w = World()) w->Step(step);
}

Vec3 Physics::gravity() {
  WorldImpl* w = World();
  return w ? w->gravity : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vec3& g) {
  if (!Finite(g)) return;
  if (WorldImpl* w = World()) w->gravity = g;
}

}  // namespace eng
