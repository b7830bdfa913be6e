// Ray and overlap queries through Bullet's broadphase, filtered per collider by layer mask.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace eng::physics_internal {

namespace {

// A layer outside 0..31 gives no bit and so matches no mask; shifting by it would be undefined.
uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

constexpr float kMaxRayLength = 1e5f;  // longer rays lose all precision in the fraction
constexpr btScalar kTouching = 1e-4f;  // overlap tolerance, metres

// A coarse test per Bullet object. A body's layerBits join the layers of all its solids: with
// solids on layers 3 and 5 (0x28) it passes mask 0x20, and ColliderMatches later rejects the one
// on layer 3.
bool ObjectMayMatch(const btBroadphaseProxy* proxy, uint32_t mask, bool hit_triggers) {
  const FilterInfo& f = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return (f.layerBits & mask) && (hit_triggers || !f.trigger);
}

bool ColliderMatches(const ColliderSlot* s, uint32_t mask, bool hit_triggers) {
  return s && WorldImpl::Eligible(s) && (Bit(s->layer) & mask) && (hit_triggers || !s->trigger);
}

// Turns Bullet's ray reports into RaycastHits. With mAll null it keeps the nearest in mBest and
// lowers m_closestHitFraction, so Bullet can skip what lies farther; with mAll set it appends each
// match in the order reported.
struct RayCallback final : btCollisionWorld::RayResultCallback {
  RayCallback(const WorldImpl& w, const btVector3& from, const btVector3& to, float length, uint32_t mask,
              std::vector<RaycastHit>* all)
      : mWorld(w), mFrom(from), mTo(to), mLength(length), mMask(mask), mAll(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayMatch(proxy, mMask, mWorld.queriesHitTriggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    const btCollisionObject* o = r.m_collisionObject;
    // Compound children report their index as the "triangle".
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderSlot* s = mWorld.ColliderOf(o, child);
    // Returning the fraction unchanged tells Bullet to carry on as if this shape had not been met.
    if (!ColliderMatches(s, mMask, mWorld.queriesHitTriggers)) return m_closestHitFraction;
    // A ray that starts inside a shape does not report that shape.
    if (ShapeContains(*s->shape, mWorld.WorldPoseOf(s), mFrom)) return m_closestHitFraction;
    const btVector3 n =
        normal_in_world ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.collider = s->collider;
    hit.rigidbody = s->body ? s->body->rb : nullptr;
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : s->collider->transform();
    hit.point = ToVec3(mFrom.lerp(mTo, r.m_hitFraction));
    // A zero normal cannot be normalized and would turn into NaN.
    hit.normal = n.length2() > 0 ? ToVec3(n.normalized()) : Vec3(0);
    // The fraction runs from 0 at the origin to 1 at the end: 0.25 of a 40 m ray is 10 m.
    hit.distance = r.m_hitFraction * mLength;
    if (mAll) {
      mAll->push_back(hit);
      m_collisionObject = o;
      return m_closestHitFraction;  // stays 1: every hit is wanted
    }
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = o;
      mBest = hit;
      mFound = true;
    }
    return m_closestHitFraction;
  }

  const WorldImpl& mWorld;
  btVector3 mFrom;
  btVector3 mTo;
  float mLength;
  uint32_t mMask;
  std::vector<RaycastHit>* mAll;
  RaycastHit mBest;
  bool mFound = false;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(WorldImpl& w, const btCollisionObject* query, uint32_t mask, uint32_t stamp,
                  std::vector<Collider*>& out)
      : mWorld(w), mQuery(query), mMask(mask), mStamp(stamp), mOut(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayMatch(proxy, mMask, mWorld.queriesHitTriggers);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can also report points where the shapes are still slightly apart; a positive distance
    // is such a gap.
    if (cp.getDistance() > kTouching) return 0;
    // The query object may come as either side of the pair, and the child index must be taken from
    // the other one.
    const bool firstIsQuery = w0->getCollisionObject() == mQuery;
    const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderSlot* s = mWorld.ColliderOf(other, firstIsQuery ? index1 : index0);
    // One collider can yield several points. The stamp marks it as already listed during this
    // query, so it enters the result once.
    if (!ColliderMatches(s, mMask, mWorld.queriesHitTriggers) || s->queryStamp == mStamp) return 0;
    s->queryStamp = mStamp;
    mOut.push_back(s->collider);
    return 0;
  }

  WorldImpl& mWorld;
  const btCollisionObject* mQuery;
  uint32_t mMask;
  uint32_t mStamp;
  std::vector<Collider*>& mOut;
};

}  // namespace

bool WorldImpl::Raycast(const Vec3& origin, const Vec3& dir, float max_distance, uint32_t mask,
                        RaycastHit* hit, std::vector<RaycastHit>* all) {
  const float len = glm::length(dir);
  // The comparisons are negated so that NaN fails them too. An infinite max_distance passes and is
  // cut to kMaxRayLength below.
  if (!(len > 1e-12f) || !std::isfinite(len) || !(max_distance > 0) || !std::isfinite(glm::length(origin)))
    return false;
  // Builds pending colliders and bodies first, so a query sees what was added or changed since the
  // last step.
  Flush();
  const float length = std::min(max_distance, kMaxRayLength);
  const Vec3 d = dir / len;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + d * length);
  RayCallback cb(*this, from, to, length, mask, all);
  world.rayTest(from, to, cb);
  // `all` should be empty on entry: older entries would be sorted in and would count as a hit.
  // `hit` is not written in this mode. Equal distances keep Bullet's order.
  if (all) {
    std::stable_sort(all->begin(), all->end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return !all->empty();
  }
  // `hit` may be null when only the yes or no matters, and it is left alone on a miss.
  if (cb.mFound && hit) *hit = cb.mBest;
  return cb.mFound;
}

void WorldImpl::Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask,
                        std::vector<Collider*>& out) {
  Flush();
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(pose);
  // Raising the stamp makes the marks of earlier queries stale without a pass over the colliders.
  // Results are appended; `out` is not cleared.
  OverlapCallback cb(*this, &query, mask, ++queryStamp, out);
  world.contactTest(&query, cb);
}

}  // namespace eng::physics_internal
