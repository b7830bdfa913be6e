// One fixed step: transforms in, velocities, Bullet, transforms out, contacts.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace eng::physics_internal {

namespace {

bool NearlyEqual(const btTransform& a, const btTransform& b) {
  constexpr btScalar kEps = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kEps * kEps) return false;
  const btQuaternion qa = a.getRotation();
  const btQuaternion qb = b.getRotation();
  return std::fabs(std::fabs(qa.dot(qb)) - 1) < kEps;
}

// Slots, their Bullet bodies, components and transforms lie all over memory, and every step
// walks all of them: each walk fetches the slot a few bodies ahead, what the slot points at
// nearer, and the transform (which needs the component read) nearer still, so the misses of
// neighbouring bodies overlap instead of queueing. Prefetches never change what is read.
constexpr size_t kSlotAhead = 8, kBodyAhead = 4, kTransformAhead = 2;

void FetchSlot(const BodySlot* b) {
  __builtin_prefetch(b);
  __builtin_prefetch(reinterpret_cast<const char*>(b) + 64);
}

// What the read-in and write-back read of the body and its component.
void FetchPose(const BodySlot* b) {
  if (const btRigidBody* body = b->body.get()) __builtin_prefetch(&body->getWorldTransform());
  b->rb->PrefetchHot();
}

// The read-in and the write-back, at body i of the walk.
void FetchPosesAhead(const std::vector<std::unique_ptr<BodySlot>>& bodies, size_t i) {
  const size_t n = bodies.size();
  if (i + kSlotAhead < n) FetchSlot(bodies[i + kSlotAhead].get());
  if (i + kBodyAhead < n) FetchPose(bodies[i + kBodyAhead].get());
  if (i + kTransformAhead < n) bodies[i + kTransformAhead]->rb->transform()->PrefetchChain();
}

// What the velocity update reads.
void FetchMotion(const BodySlot* b) {
  const btRigidBody* body = b->body.get();
  if (!body) return;
  b->rb->PrefetchHot();
  if (b->parked) {
    __builtin_prefetch(&body->getWorldTransform());
    __builtin_prefetch(&body->getInterpolationWorldTransform());
  } else {
    __builtin_prefetch(&body->getInvInertiaTensorWorld());
    __builtin_prefetch(reinterpret_cast<const char*>(&body->getInvInertiaTensorWorld()) + 64);
    __builtin_prefetch(&body->getAngularFactor());
  }
}

}  // namespace

void WorldImpl::Step(float dt) {
  Flush();
  SyncIn(dt);
  Flush();  // shapes whose scale changed
  // One walk over the bodies: each one's update reads only that body.
  const size_t n = bodies.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kSlotAhead < n) FetchSlot(bodies[i + kSlotAhead].get());
    if (i + kBodyAhead < n) FetchMotion(bodies[i + kBodyAhead].get());
    BodySlot* b = bodies[i].get();
    if (b->inWorld)
      Integrate(b, dt);
    else if (b->parked)
      MoveParked(b, dt);
  }
  PlaceTriggers();
  if (beforeBullet) beforeBullet();
  world.stepSimulation(dt, 0, dt);
  SyncOut();
  PlaceTriggers();
  CollectContacts();
  DispatchEvents();
}

void WorldImpl::SyncIn(float dt) {
  (void)dt;
  const size_t n = bodies.size();
  for (size_t i = 0; i < n; ++i) {
    FetchPosesAhead(bodies, i);
    BodySlot* b = bodies[i].get();
    btRigidBody* body = b->body.get();
    if (!body || !Live(b)) continue;
    Rigidbody* rb = b->rb;
    const Transform* t = rb->transform();
    const uint64_t v = t->version();
    if (v != b->version) {
      // Moved by code (or by a moving parent): teleport, velocity kept.
      b->version = v;
      const btTransform pose = ToBodyPose(b, btTransform(ToBt(t->rotation()), ToBt(t->position())));
      if (Finite(pose)) {  // a transform set to NaN by code must not poison the world
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        b->written = pose;
      }
      const Vec3 scale = AbsScale(*t);
      if (scale != b->scale) {
        b->scale = scale;
        quietStale = true;
        for (ColliderSlot* s : b->solids) s->version = 0;  // re-checked below
        for (ColliderSlot* s : b->triggers) s->version = 0;
      }
    }
    if (rb->mHasMovePosition || rb->mHasMoveRotation) {
      btTransform target = ToTransformPose(b, body->getWorldTransform());
      if (rb->mHasMovePosition) target.setOrigin(ToBt(rb->mMovePosition));
      if (rb->mHasMoveRotation) target.setRotation(ToBt(rb->mMoveRotation));
      target = ToBodyPose(b, target);
      body->setWorldTransform(target);
      // Kinematic: Bullet derives the sweep velocity from the previous pose. Dynamic: a teleport.
      if (!rb->mIsKinematic) body->setInterpolationWorldTransform(target);
      rb->mHasMovePosition = rb->mHasMoveRotation = false;
    }
  }

  // Layers are read only after some object's layer changed; a collider on its body's own object
  // moves with the body, and its transform is not read either.
  const bool layersMoved = GameObject::layerChanges() != layerChanges;
  layerChanges = GameObject::layerChanges();
  if (quietStale || colliderQuiet.size() != colliders.size()) {
    colliderQuiet.assign(colliders.size(), 0);
    quietStale = false;
  }
  for (size_t i = 0; i < colliders.size(); ++i) {
    if (colliderQuiet[i] && !layersMoved) continue;
    ColliderSlot* s = colliders[i].get();
    if (!s->built) continue;
    const int layer = layersMoved ? s->collider->gameObject()->layer() : s->layer;
    if (layer != s->layer) {
      s->layer = layer;
      if (s->object) {
        RefreshFilter(s);
        world.refreshBroadphaseProxy(s->object.get());
      } else if (s->body && s->body->inWorld) {
        RefreshFilter(s->body);
        world.refreshBroadphaseProxy(s->body->body.get());
      }
    }
    // Colliders on a body's own object move with it; their scale is checked with the body.
    if (s->onBodyObject && s->version != 0) {
      colliderQuiet[i] = 1;
      continue;
    }
    const Transform* t = s->collider->transform();
    const uint64_t v = t->version();
    if (v == s->version) continue;
    s->version = v;
    if (AbsScale(*t) != s->scale) {
      Detach(s);
      MarkPending(s);
      continue;
    }
    if (!s->body) {
      const btTransform pose(ToBt(t->rotation()), ToBt(t->TransformPoint(s->collider->center())));
      if (!Finite(pose)) continue;
      s->object->setWorldTransform(pose);
      world.updateSingleAabb(s->object.get());
      continue;
    }
    const btTransform rel = RelativePose(s->body, s);
    if (!Finite(rel) || NearlyEqual(rel, s->rel)) continue;
    s->rel = rel;
    if (s->body->shifted) MarkPending(s->body);  // the body origin sits on the old centre
    if (!s->object && s->body->compound) s->body->compound->updateChildTransform(s->childIndex, rel);
  }
}

void WorldImpl::Integrate(BodySlot* b, float dt) {
  Rigidbody* rb = b->rb;
  btRigidBody* body = b->body.get();
  if (!body || !b->inWorld) return;
  if (rb->mIsKinematic) {
    rb->mLinearMassed = rb->mLinearFree = rb->mAngularMassed = rb->mAngularFree = Vec3(0);
    return;
  }
  btVector3 v = body->getLinearVelocity();
  v += ToBt(rb->mLinearMassed) * body->getInvMass() + ToBt(rb->mLinearFree);
  if (rb->mUseGravity) v += ToBt(gravity) * dt;
  v /= btScalar(1) + rb->mDrag * dt;
  v *= body->getLinearFactor();

  btVector3 w = body->getAngularVelocity();
  w += body->getInvInertiaTensorWorld() * ToBt(rb->mAngularMassed) + ToBt(rb->mAngularFree);
  w /= btScalar(1) + rb->mAngularDrag * dt;
  w *= body->getAngularFactor();
  const btScalar maxW = rb->mMaxAngularVelocity;
  const btScalar w2 = w.length2();
  if (w2 > maxW * maxW) w *= maxW / std::sqrt(w2);

  body->setLinearVelocity(v);
  body->setAngularVelocity(w);
  rb->mLinearMassed = rb->mLinearFree = rb->mAngularMassed = rb->mAngularFree = Vec3(0);
}

// What Bullet does for its kinematic bodies at the start of a step: the velocity that carried the
// body from its last pose to this one (zero after a teleport), felt by what it meets.
void WorldImpl::MoveParked(BodySlot* b, float dt) {
  if (dt <= 0) return;
  btRigidBody* body = b->body.get();
  btVector3 v, w;
  btTransformUtil::calculateVelocity(body->getInterpolationWorldTransform(), body->getWorldTransform(), dt, v,
                                     w);
  body->setLinearVelocity(v);
  body->setAngularVelocity(w);
  body->setInterpolationWorldTransform(body->getWorldTransform());
}

void WorldImpl::PlaceTriggers() {
  if (bodyTriggers == 0) return;  // battles have none: no walk over every body
  for (auto& up : bodies) {
    BodySlot* b = up.get();
    if (b->triggers.empty() || !b->body) continue;
    const btTransform pose = ToTransformPose(b, b->body->getWorldTransform());
    for (ColliderSlot* s : b->triggers) {
      s->object->setWorldTransform(pose * s->rel);
      world.updateSingleAabb(s->object.get());
    }
  }
}

void WorldImpl::SyncOut() {
  auto write = [](BodySlot* b, const btTransform& pose) {
    Transform* t = b->rb->transform();
    const btTransform at = ToTransformPose(b, pose);
    t->SetPositionAndRotation(ToVec3(at.getOrigin()), ToQuat(at.getRotation()));
    b->written = pose;
    b->version = t->version();
  };
  nestedBodies.clear();
  const size_t n = bodies.size();
  for (size_t i = 0; i < n; ++i) {
    FetchPosesAhead(bodies, i);
    BodySlot* b = bodies[i].get();
    if (!Live(b)) continue;
    const btTransform& pose = b->body->getWorldTransform();
    const bool kinematic = b->rb->mIsKinematic;
    if (!kinematic && b->inWorld && b->rb->transform()->parent()) nestedBodies.push_back(b);
    // Resting bodies and kinematic bodies that follow their transform write nothing.
    if (pose == b->written && (kinematic || b->rb->transform()->version() == b->version)) continue;
    write(b, pose);
  }
  // A body written after a body below it moved that one's transform again: write it once more.
  bool again = !nestedBodies.empty();
  for (int pass = 0; again && pass < 4; ++pass) {
    again = false;
    for (size_t i = 0; i < nestedBodies.size(); ++i) {
      if (i + kTransformAhead < nestedBodies.size())
        nestedBodies[i + kTransformAhead]->rb->transform()->PrefetchChain();
      BodySlot* b = nestedBodies[i];
      if (b->rb->transform()->version() == b->version) continue;
      write(b, b->body->getWorldTransform());
      again = true;
    }
  }
}

}  // namespace eng::physics_internal
