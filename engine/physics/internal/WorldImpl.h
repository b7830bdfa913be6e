#pragma once
// Private to engine/physics: the only header that names Bullet types. Game code never includes it.
//
// Bookkeeping model: every Collider and Rigidbody that is live in the world owns a slot. A body
// slot owns one btRigidBody whose shape is either its single collider's shape (the common unit
// case) or a compound of all solid colliders attached to it. A single collider whose centre is
// off the object's origin, on a body that can only turn about that offset (units turn about the
// vertical, their capsule centre sits above their feet), is used as it is too: the Bullet body's
// origin is then the collider centre, `offset` away from the transform, which moves and turns
// exactly the same way. A compound around one child costs as much as the contact test itself. Static
// colliders and triggers get a btCollisionObject of their own (a trigger attached to a body follows the body
// each step). A kinematic body without a solid collider (a unit riding on its team) touches nothing, so it
// stays out of Bullet: its btRigidBody only holds the pose and the velocity we work out. Contact pairs are
// kept in one dense list and found through the pair lists of their colliders (keyed by the two collider
// ids); begin/end come from comparing this step's manifolds with the list.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"

namespace eng {
class Collider;
class Rigidbody;
class Transform;
class GameObject;
}  // namespace eng

namespace eng::physics_internal {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline bool Finite(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  const btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
         std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}
// Poses from transforms that code set to NaN fall back to the origin.
inline btTransform Sane(const btTransform& t) { return Finite(t) ? t : btTransform::getIdentity(); }

// userIndex of the Bullet objects we create; the userPointer is the slot.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct BodySlot;
struct ColliderSlot;

// What the broadphase filter needs to know about one Bullet object.
struct FilterInfo {
  uint32_t layerBits = 0;          // layers this object is on
  uint32_t collideMask = 0;        // layers it may touch (collision matrix rows OR-ed)
  const BodySlot* body = nullptr;  // the body it belongs to (never pairs with itself)
  bool dynamic = false;
  bool trigger = false;
};

struct Pair {
  uint64_t key = 0;
  int index = -1;                              // in WorldImpl::pairs
  ColliderSlot* side[2] = {nullptr, nullptr};  // side[0] has the lower id
  uint32_t serial = 0;                         // tells a re-made pair from an old event
  bool trigger = false;
  bool delivered[2] = {false, false};  // side got its enter
  Vec3 point{0};
  Vec3 normal{0};            // from side[1] toward side[0]
  Vec3 relativeVelocity{0};  // side[0] minus side[1]
};

struct ContactEvent {
  bool enter = false;
  uint64_t key = 0;
  uint32_t serial = 0;
  Collider* collider[2] = {nullptr, nullptr};
  bool trigger = false;
  bool delivered[2] = {false, false};
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 relativeVelocity{0};
};

// The fields every step reads come first: a collider's in one cache line (the contact pass and the
// read-in), a body's in two (read-in and write-back).
struct ColliderSlot {
  Collider* collider = nullptr;
  ObjectId colliderId, objectId;  // of the collider and its object: destroyed marks without reading them
  uint32_t id = 0;                // creation order: deterministic pair keys and event order
  int layer = 0;
  uint32_t eligibleEpoch = 0;  // WorldImpl::eligibleEpoch `eligible` was worked out in
  bool eligible = false;
  bool trigger = false;
  bool onBodyObject = false;  // on the body's own object: rel is just the center
  bool built = false;         // has a shape and a place in Bullet
  uint64_t version = 0;
  BodySlot* body = nullptr;  // attached body; null means static
  std::vector<Pair*> pairs;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;     // own object (static or trigger)
  btTransform rel = btTransform::getIdentity();  // pose in the body's frame, center included
  FilterInfo filter;                             // of `object`
  Vec3 scale{1};
  int index = -1;       // in WorldImpl::colliders
  int pending = -1;     // in WorldImpl::pendingColliders
  int childIndex = -1;  // in the body's solids / compound
  uint32_t queryStamp = 0;
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  ColliderSlot* first = nullptr;  // solids[0], or null: what a manifold on a single shape touches
  std::unique_ptr<btCompoundShape> compound;
  uint64_t version = 0;  // transform version after the last write
  bool inWorld = false;
  bool parked = false;   // kinematic without a solid: live, but out of Bullet (see above)
  bool shifted = false;  // offset is in use
  btTransform written = btTransform::getIdentity();  // Bullet pose last written to the transform
  btVector3 offset{0, 0, 0};          // Bullet body origin in the transform's frame (see above)
  std::vector<ColliderSlot*> solids;  // compound child i is solids[i]
  std::vector<ColliderSlot*> triggers;
  FilterInfo filter;
  Vec3 scale{1};
  int index = -1;
  int pending = -1;  // in WorldImpl::pendingBodies (new, or shape / settings to rebuild)
};

// In the world or parked beside it: moved, written back and given to triggers each step.
inline bool Live(const BodySlot* b) { return b->inWorld || b->parked; }

struct LayerFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Transform pose (origin at the object) to Bullet body pose and back.
inline btTransform ToBodyPose(const BodySlot* b, const btTransform& t) {
  return b->shifted ? btTransform(t.getBasis(), t.getOrigin() + t.getBasis() * b->offset) : t;
}
inline btTransform ToTransformPose(const BodySlot* b, const btTransform& body) {
  return b->shifted ? btTransform(body.getBasis(), body.getOrigin() - body.getBasis() * b->offset) : body;
}

const FilterInfo& InfoOf(const btCollisionObject* o);
bool Allows(const FilterInfo& a, const FilterInfo& b);

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  // Registry.cpp: slots and their place in Bullet.
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderChanged(Collider* c);        // size / center / material: rebuild, contacts kept
  void BodySettingsChanged(Rigidbody* rb);  // kinematic, mass, constraints
  void Flush();                             // build what is pending; before steps and queries
  void SetLayerCollision(int a, int b, bool collide);
  void RemoveAll();

  // Step.cpp
  void Step(float dt);

  // Contacts.cpp
  void CollectContacts();
  void DispatchEvents();
  void EndPairsOf(ColliderSlot* s, std::vector<ContactEvent>& exits);
  Pair* FindPair(const ColliderSlot* a, const ColliderSlot* b, uint64_t key) const;
  void ErasePair(Pair* p);
  void DeliverExitsToSurvivors(const std::vector<ContactEvent>& exits, const Collider* removed);

  // Queries.cpp
  bool Raycast(const Vec3& origin, const Vec3& dir, float max_distance, uint32_t mask, RaycastHit* hit,
               std::vector<RaycastHit>* all);
  void Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask, std::vector<Collider*>& out);

  // Helpers shared by the files above.
  ColliderSlot* ColliderOf(const btCollisionObject* o, int child_index) const;
  static bool Eligible(const ColliderSlot* s) {
    return ObjectRegistry::Resolve(s->colliderId) && ObjectRegistry::Resolve(s->objectId);
  }
  btTransform WorldPoseOf(const ColliderSlot* s) const;
  void RefreshFilter(BodySlot* b);
  void RefreshFilter(ColliderSlot* s);
  uint32_t MaskOf(int layer) const { return layer >= 0 && layer < 32 ? matrix[layer] : 0; }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  LayerFilter layerFilter;
  btEmptyShape emptyShape;

  std::array<uint32_t, 32> matrix;  // bit j of row i: layers i and j collide
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  bool autoSimulation = true;

  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  // Beside `colliders`: 1 where SyncIn found the collider built on its body's object with its
  // transform read; while no layer changes, later steps pass it by without reading the slot. Any
  // change to the list or to a collider's build (or a body's scale) makes it stale.
  std::vector<uint8_t> colliderQuiet;
  bool quietStale = true;
  std::vector<BodySlot*> pendingBodies;
  std::vector<ColliderSlot*> pendingColliders;
  std::vector<std::unique_ptr<Pair>> pairs;  // touching pairs, dense; Pair::index is the place
  // Beside `pairs`, what the contact pass reads of every pair: its serial, and the last step it
  // was seen touching.
  std::vector<uint32_t> pairSerials, pairStamps;
  std::vector<ContactEvent> events;
  std::vector<BodySlot*> nestedBodies;  // SyncOut: dynamic bodies under a parent, this step
  uint32_t stamp = 0;
  // Rises at a contact pass that follows a destroy mark or release (ObjectRegistry::Losses):
  // a collider found eligible stays so until then.
  uint32_t eligibleEpoch = 0;
  uint64_t eligibleLosses = ~uint64_t{0};
  size_t bodyTriggers = 0;  // triggers riding on bodies: PlaceTriggers has work only with some
  uint32_t nextId = 1;
  uint32_t nextSerial = 1;
  uint32_t queryStamp = 0;
  uint64_t layerChanges = ~uint64_t{0};  // GameObject::layerChanges() when layers were last read
  bool shuttingDown = false;
  std::function<void()> beforeBullet;  // see PhysicsWorld::SetBeforeBulletStep

 private:
  void CreateBody(BodySlot* b);
  void AttachCollider(ColliderSlot* s);
  void Detach(ColliderSlot* s);
  void RebuildBody(BodySlot* b);
  void TakeOutOfWorld(BodySlot* b);
  void MarkPending(BodySlot* b);
  void MarkPending(ColliderSlot* s);
  void UnmarkPending(BodySlot* b);
  void UnmarkPending(ColliderSlot* s);
  BodySlot* ResolveBody(const Collider* c) const;
  static bool CanShift(const BodySlot* b);
  void ApplyMassAndFactors(BodySlot* b);
  btTransform RelativePose(const BodySlot* b, const ColliderSlot* s) const;

  // Step.cpp internals
  void SyncIn(float dt);
  void SyncOut();
  void PlaceTriggers();
  void Integrate(BodySlot* b, float dt);
  void MoveParked(BodySlot* b, float dt);
};

// Shapes.cpp
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vec3& scale);
bool ShapeContains(const btCollisionShape& shape, const btTransform& pose, const btVector3& point);
Vec3 AbsScale(const Transform& t);

}  // namespace eng::physics_internal
