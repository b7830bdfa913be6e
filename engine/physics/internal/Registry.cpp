// Slots for live bodies and colliders, and their place in the Bullet world. Structural changes
// (new colliders, new bodies, changed shapes or settings) are collected and built in one go by
// Flush(), which runs before every step and query; removals take effect at once.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace eng::physics_internal {

namespace {

uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

template <class T>
void EraseSlot(std::vector<std::unique_ptr<T>>& v, T* slot) {
  // Constant time: the last slot takes the freed place and its index. Erasing index 0 of three
  // moves slot 2 to 0. Slots live on the heap, so pointers to the others stay valid.
  const int i = slot->index;
  std::swap(v[i], v.back());
  v[i]->index = i;
  v.pop_back();  // frees `slot`
}

template <class T>
bool EraseValue(std::vector<T*>& v, T* value) {
  auto it = std::find(v.begin(), v.end(), value);
  if (it == v.end()) return false;
  // Keeps the order of the rest, since the first solid supplies the body's friction and
  // bounciness.
  v.erase(it);
  return true;
}

btTransform TransformPose(const ColliderSlot* s) {
  const Transform* t = s->collider->transform();
  // The centre goes through the full transform, scale included; the pose itself carries no scale,
  // which is in the shape instead.
  return btTransform(ToBt(t->rotation()), ToBt(t->TransformPoint(s->collider->center())));
}

// Bullet's default pools hold 4096 contact manifolds and as many pair algorithms (4.4 MB, every
// page written when the world is made, most of the physics' share of the start-up). The largest
// battle, 500 units, peaks at 2315 of each; past the pools Bullet takes them from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 2560;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 2560;
  return info;
}

}  // namespace

const FilterInfo& InfoOf(const btCollisionObject* o) {
  // The user index says which slot type the user pointer holds, so the two must be set together.
  switch (o->getUserIndex()) {
    case kBodyObject:
      return static_cast<const BodySlot*>(o->getUserPointer())->filter;
    case kColliderObject:
      return static_cast<const ColliderSlot*>(o->getUserPointer())->filter;
    default:
      break;
  }
  static const FilterInfo nothing;
  return nothing;
}

bool Allows(const FilterInfo& a, const FilterInfo& b) {
  // Both sides must accept each other. A body without solids has no layer bits and so meets
  // nothing.
  if (!(a.layerBits & b.collideMask) || !(b.layerBits & a.collideMask)) return false;
  if (a.body && a.body == b.body) return false;  // a body and its own trigger
  if (!a.body && !b.body) return false;          // static never meets static
  // Kinematic and static shapes only meet through a trigger.
  return a.dynamic || b.dynamic || a.trigger || b.trigger;
}

// Bullet asks when bounds start to overlap and then keeps the pair, so a changed filter takes
// effect for existing pairs only after refreshBroadphaseProxy.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return Allows(InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject)),
                InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject)));
}

WorldImpl::WorldImpl()
    : config(PoolSizes()), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
  // At first each layer collides with each other layer and with itself.
  matrix.fill(0xffffffffu);
  world.setGravity(btVector3(0, 0, 0));  // gravity is part of our own velocity update
  world.getPairCache()->setOverlapFilterCallback(&layerFilter);
  world.setForceUpdateAllAabbs(false);  // static colliders update their bounds when moved
  // The three vectors run in parallel: entry i of each belongs to the same pair, so they must grow
  // and shrink together.
  pairs.reserve(1024);
  pairSerials.reserve(1024);
  pairStamps.reserve(1024);
}

// Finds empty lists when PhysicsWorld's destructor has already called it.
WorldImpl::~WorldImpl() { RemoveAll(); }

void WorldImpl::RemoveAll() {
  // Stays set, so AddBody and AddCollider do nothing from here on. No exit events are sent for the
  // pairs dropped below.
  shuttingDown = true;
  for (auto& b : bodies) {
    // Bullet holds raw pointers, so each object leaves the world before its slot is freed.
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->inWorld = false;
    if (b->body) {
      b->rb->mVelocity = ToVec3(b->body->getLinearVelocity());
      b->rb->mAngularVelocity = ToVec3(b->body->getAngularVelocity());
    }
    b->rb->mSlot = nullptr;
  }
  for (auto& c : colliders) {
    if (c->object) world.removeCollisionObject(c->object.get());
    c->collider->mSlot = nullptr;
  }
  pairs.clear();
  pairSerials.clear();
  pairStamps.clear();
  events.clear();
  pendingBodies.clear();
  pendingColliders.clear();
  bodies.clear();
  colliders.clear();
  bodyTriggers = 0;
  quietStale = true;
}

// ---- pending lists -------------------------------------------------------------------------

void WorldImpl::MarkPending(BodySlot* b) {
  // `pending` is the slot's place in the list, or -1 when it is not queued, which makes repeated
  // marking harmless.
  if (b->pending >= 0) return;
  b->pending = static_cast<int>(pendingBodies.size());
  pendingBodies.push_back(b);
}

void WorldImpl::MarkPending(ColliderSlot* s) {
  if (s->pending >= 0) return;
  s->pending = static_cast<int>(pendingColliders.size());
  pendingColliders.push_back(s);
}

void WorldImpl::UnmarkPending(BodySlot* b) {
  if (b->pending < 0) return;
  BodySlot* last = pendingBodies.back();
  pendingBodies[b->pending] = last;
  last->pending = b->pending;
  pendingBodies.pop_back();
  // Must come last: when b is the final entry, `last` is b itself and the line above has just
  // written its old place back.
  b->pending = -1;
}

void WorldImpl::UnmarkPending(ColliderSlot* s) {
  if (s->pending < 0) return;
  ColliderSlot* last = pendingColliders.back();
  pendingColliders[s->pending] = last;
  last->pending = s->pending;
  pendingColliders.pop_back();
  s->pending = -1;
}

// ---- add / remove --------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody* rb) {
  // Only a slot is made here. The Bullet body follows in Flush, so settings and pose may still
  // change until then without a rebuild.
  if (rb->mSlot || shuttingDown) return;
  auto slot = std::make_unique<BodySlot>();
  slot->rb = rb;
  slot->index = static_cast<int>(bodies.size());
  rb->mSlot = slot.get();
  bodies.push_back(std::move(slot));
  MarkPending(rb->mSlot);
}

void WorldImpl::RemoveBody(Rigidbody* rb) {
  BodySlot* b = rb->mSlot;
  if (!b) return;
  if (b->body) {
    rb->mVelocity = ToVec3(b->body->getLinearVelocity());
    rb->mAngularVelocity = ToVec3(b->body->getAngularVelocity());
  }
  TakeOutOfWorld(b);
  // Its colliders find another body (or become static) at the next flush; contacts carry on.
  std::vector<ColliderSlot*> attached = b->solids;
  // Works on a copy, because Detach erases from both of the body's lists.
  attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
  for (ColliderSlot* s : attached) {
    Detach(s);
    MarkPending(s);
  }
  // Has to follow the loop: detaching a solid queues this body again, and the list would be left
  // with a pointer to the freed slot.
  UnmarkPending(b);
  rb->mSlot = nullptr;
  EraseSlot(bodies, b);
}

void WorldImpl::AddCollider(Collider* c) {
  if (c->mSlot || shuttingDown) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = c;
  slot->colliderId = c->GetInstanceID();
  slot->objectId = c->gameObject()->GetInstanceID();
  // Pair keys are built from this id. Unlike index, it does not change when another slot is
  // erased.
  slot->id = nextId++;
  slot->index = static_cast<int>(colliders.size());
  c->mSlot = slot.get();
  colliders.push_back(std::move(slot));
  quietStale = true;
  MarkPending(c->mSlot);
}

void WorldImpl::RemoveCollider(Collider* c) {
  ColliderSlot* s = c->mSlot;
  if (!s) return;
  std::vector<ContactEvent> exits;
  // Comes first, while the slot is still whole: pairs point to it, whereas the exit events hold
  // collider pointers and outlast it.
  EndPairsOf(s, exits);
  Detach(s);
  UnmarkPending(s);
  c->mSlot = nullptr;
  EraseSlot(colliders, s);
  quietStale = true;
  // Everything is consistent again before game code runs.
  if (!exits.empty() && !shuttingDown) DeliverExitsToSurvivors(exits, c);
}

// The shape is rebuilt at the next flush. Contact pairs are left alone, so a collider that still
// touches after the change gets no exit and new enter.
void WorldImpl::ColliderChanged(Collider* c) {
  ColliderSlot* s = c->mSlot;
  if (!s) return;
  Detach(s);
  MarkPending(s);
}

void WorldImpl::BodySettingsChanged(Rigidbody* rb) {
  BodySlot* b = rb->mSlot;
  // Without a Bullet body there is nothing to update: the next flush builds it from the current
  // settings.
  if (!b || !b->body) return;
  // filter.dynamic still holds the kind from the last rebuild. New locks can also change where the
  // body's origin belongs: freezing rotation on a unit whose collider centre is (0, 1, 0) makes
  // CanShift true, and moving the origin takes a rebuild.
  if (!rb->mIsKinematic == b->filter.dynamic && Live(b) && CanShift(b) == b->shifted) {
    // Same kind of body: mass and locks change in place.
    ApplyMassAndFactors(b);
    return;
  }
  TakeOutOfWorld(b);
  MarkPending(b);
}

void WorldImpl::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  const uint32_t before = matrix[a];
  if (collide) {
    matrix[a] |= Bit(b);
    matrix[b] |= Bit(a);
  } else {
    matrix[a] &= ~Bit(b);
    matrix[b] &= ~Bit(a);
  }
  // Looking at one row is enough because the matrix is symmetric: (2, 5, false) clears bit 5 of
  // row 2 and bit 2 of row 5.
  if (matrix[a] == before) return;
  // Re-filter every pair: new proxies are paired again through the filter.
  for (auto& body : bodies) {
    RefreshFilter(body.get());
    if (body->inWorld) world.refreshBroadphaseProxy(body->body.get());
  }
  for (auto& s : colliders) {
    // Solids on a body have no object of their own; the loop over the bodies covered them.
    if (!s->object) continue;
    RefreshFilter(s.get());
    world.refreshBroadphaseProxy(s->object.get());
  }
}

// ---- building ------------------------------------------------------------------------------

void WorldImpl::Flush() {
  // The loops below go by index because lists can grow under them: CreateBody may take a collider
  // from another body, which queues that body as well.
  if (pendingBodies.empty() && pendingColliders.empty()) return;
  // Bodies first, so that colliders find them.
  for (size_t i = 0; i < pendingBodies.size(); ++i)
    if (!pendingBodies[i]->body) CreateBody(pendingBodies[i]);
  // Attaching a solid only queues its body. Bodies are rebuilt after this loop, so one with five
  // new colliders is rebuilt once.
  for (size_t i = 0; i < pendingColliders.size(); ++i) {
    ColliderSlot* s = pendingColliders[i];
    s->pending = -1;
    AttachCollider(s);
  }
  pendingColliders.clear();
  for (size_t i = 0; i < pendingBodies.size(); ++i) {
    BodySlot* b = pendingBodies[i];
    b->pending = -1;
    RebuildBody(b);
  }
  pendingBodies.clear();
}

// The nearest body at or above the collider wins. A Rigidbody that is disabled or has no Bullet
// body yet is passed over and the search goes on upward; null means the collider is static.
BodySlot* WorldImpl::ResolveBody(const Collider* c) const {
  for (const Transform* t = c->transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>())
      if (rb->mSlot && rb->mSlot->body) return rb->mSlot;
  return nullptr;
}

void WorldImpl::CreateBody(BodySlot* b) {
  Rigidbody* rb = b->rb;
  const Transform* t = rb->transform();
  const btTransform pose = Sane(btTransform(ToBt(t->rotation()), ToBt(t->position())));
  // No motion state, so poses are set on the body directly. The empty shape is a placeholder until
  // RebuildBody picks the real one.
  btRigidBody::btRigidBodyConstructionInfo info(rb->mMass, nullptr, &emptyShape);
  b->body = std::make_unique<btRigidBody>(info);
  btRigidBody* body = b->body.get();
  body->setWorldTransform(pose);
  body->setInterpolationWorldTransform(pose);
  body->setUserPointer(b);
  body->setUserIndex(kBodyObject);
  body->setActivationState(DISABLE_DEACTIVATION);  // game units never sleep
  // Without the flag, Bullet would put the world's gravity on the body whenever it is added.
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body->setGravity(btVector3(0, 0, 0));
  body->setLinearVelocity(ToBt(rb->mVelocity));
  body->setAngularVelocity(ToBt(rb->mAngularVelocity));
  b->written = pose;
  b->version = t->version();
  b->scale = AbsScale(*t);

  // Colliders below it that were static or on a body further up now belong to it.
  std::vector<Collider*> below;
  rb->gameObject()->GetComponentsInChildren<Collider>(below);
  for (Collider* c : below) {
    ColliderSlot* s = c->mSlot;
    // Skips colliders that are not built, since they find this body when they are attached, and
    // those with a closer body of their own.
    if (!s || !s->built || s->body == b || ResolveBody(c) != b) continue;
    Detach(s);
    MarkPending(s);
  }
}

btTransform WorldImpl::RelativePose(const BodySlot* b, const ColliderSlot* s) const {
  // Computed directly rather than through an inverse, so a zero centre gives an exact zero.
  // CanShift and RebuildBody compare with exact zeros, which rounding would defeat.
  if (s->onBodyObject)
    return btTransform(btQuaternion::getIdentity(), ToBt(s->collider->center() * s->scale));
  const Transform* bt = b->rb->transform();
  const btTransform bodyPose(ToBt(bt->rotation()), ToBt(bt->position()));
  // Neither pose holds scale, so the offset is in world-sized units. It is relative to the
  // transform's pose, not to a shifted Bullet origin.
  return bodyPose.inverse() * TransformPose(s);
}

void WorldImpl::AttachCollider(ColliderSlot* s) {
  Collider* c = s->collider;
  Transform* t = c->transform();
  // Relies on Flush having created the pending bodies; otherwise the collider would end up on a
  // body further up or become static.
  BodySlot* b = ResolveBody(c);
  s->body = b;
  s->layer = c->gameObject()->layer();
  s->trigger = c->isTrigger();
  s->version = t->version();
  s->scale = AbsScale(*t);
  s->onBodyObject = b && b->rb->gameObject() == c->gameObject();
  quietStale = true;
  s->shape = MakeShape(*c, s->scale);
  s->rel = b ? Sane(RelativePose(b, s)) : btTransform::getIdentity();
  s->built = true;

  // A solid on a body gets no Bullet object. It becomes part of the body's shape in RebuildBody,
  // which Flush runs after all colliders are attached.
  if (b && !s->trigger) {
    s->childIndex = static_cast<int>(b->solids.size());
    b->solids.push_back(s);
    b->first = b->solids[0];
    TakeOutOfWorld(b);
    MarkPending(b);
    return;
  }
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(s->shape.get());
  obj->setUserPointer(s);
  obj->setUserIndex(kColliderObject);
  obj->setFriction(c->friction());
  obj->setRestitution(c->bounciness());
  int flags = obj->getCollisionFlags();
  if (s->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (b) {
    // A trigger riding on a body: moved to the body's pose around every step.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Goes through the transform's pose because `rel` is measured from there, while a shifted body
    // has its origin at the collider centre.
    obj->setWorldTransform(ToTransformPose(b, b->body->getWorldTransform()) * s->rel);
    b->triggers.push_back(s);
    ++bodyTriggers;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    obj->setWorldTransform(Sane(TransformPose(s)));
  }
  obj->setCollisionFlags(flags);
  s->object = std::move(obj);
  // The filter must be ready before the object is added, because adding can already make Bullet
  // ask it about overlapping neighbours.
  RefreshFilter(s);
  world.addCollisionObject(s->object.get());
  // Static shapes sleep so that Bullet does not refresh their bounds every step.
  s->object->forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void WorldImpl::Detach(ColliderSlot* s) {
  if (!s->built) return;
  quietStale = true;
  // Having an object tells a trigger or static collider from a solid. The slot is judged as it was
  // built, since the component's settings may have changed since.
  const bool own = s->object != nullptr;
  if (own) {
    world.removeCollisionObject(s->object.get());
    s->object.reset();
  }
  if (BodySlot* b = s->body) {
    if (own) {
      if (EraseValue(b->triggers, s)) --bodyTriggers;
    } else {
      // The childIndex values of the remaining solids are out of date until RebuildBody numbers
      // them again.
      EraseValue(b->solids, s);
      b->first = b->solids.empty() ? nullptr : b->solids[0];
      TakeOutOfWorld(b);  // its compound must not outlive this shape
      MarkPending(b);
    }
  }
  s->body = nullptr;
  s->built = false;
  s->childIndex = -1;
  // Freed last, when neither the object, the body nor a compound refers to it any more.
  s->shape.reset();
}

// Can be called repeatedly, also before the Bullet body exists. Pose and velocity stay in the
// body, so it carries on from there after the rebuild.
void WorldImpl::TakeOutOfWorld(BodySlot* b) {
  if (b->inWorld) world.removeRigidBody(b->body.get());
  b->inWorld = false;
  b->parked = false;
  // The body must let go of the compound before the next line frees it.
  if (b->body) b->body->setCollisionShape(&emptyShape);
  b->compound.reset();
}

void WorldImpl::ApplyMassAndFactors(BodySlot* b) {
  Rigidbody* rb = b->rb;
  btRigidBody* body = b->body.get();
  int flags = body->getCollisionFlags();
  if (rb->mIsKinematic) {
    // Mass 0 is infinite mass to Bullet: contacts push others and never this body.
    body->setMassProps(0, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static; a kinematic body must stay in the moving list.
    flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
  } else {
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = body->getCollisionShape();
    if (shape && shape != &emptyShape)
      shape->calculateLocalInertia(rb->mMass, inertia);
    else
      inertia = btVector3(1, 1, 1) * (rb->mMass / 6.0f);  // unit cube
    body->setMassProps(rb->mMass, inertia);
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  }
  body->setCollisionFlags(flags);
  const uint32_t k = rb->mConstraints;
  // A factor of 0 cancels velocity changes from forces and contacts along that axis.
  body->setLinearFactor(
      btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
  body->setAngularFactor(
      btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
  // Bullet keeps a world-space inertia derived from the local one and the orientation; it has to
  // be refreshed after the mass changes.
  body->updateInertiaTensor();
}

// One collider on the body's own object, off centre along an axis the body can only turn about
// (or it cannot turn at all): the collider centre may be the Bullet body's origin.
bool WorldImpl::CanShift(const BodySlot* b) {
  if (b->solids.size() != 1 || !b->solids[0]->onBodyObject) return false;
  const btVector3& c = b->solids[0]->rel.getOrigin();
  if (c.isZero()) return false;
  const uint32_t k = b->rb->mConstraints;
  if ((k & kFreezeRotation) == kFreezeRotation) return true;
  // A centre at (0, 1, 0) lies on the Y axis, so spin about Y leaves it in place and the collider
  // centre can stand in for the origin. Spin about X or Z would swing it around, so both must be
  // locked.
  if (c.x() == 0 && c.z() == 0) return (k & kFreezeRotationX) && (k & kFreezeRotationZ);
  if (c.x() == 0 && c.y() == 0) return (k & kFreezeRotationX) && (k & kFreezeRotationY);
  if (c.y() == 0 && c.z() == 0) return (k & kFreezeRotationY) && (k & kFreezeRotationZ);
  return false;
}

void WorldImpl::RebuildBody(BodySlot* b) {
  btRigidBody* body = b->body.get();
  if (!body) return;
  TakeOutOfWorld(b);
  // The body origin may move to (or off) the collider centre; the transform's pose stays.
  const btTransform pose = ToTransformPose(b, body->getWorldTransform());
  const btTransform interpolated = ToTransformPose(b, body->getInterpolationWorldTransform());
  const btTransform written = ToTransformPose(b, b->written);
  // The poses above were read with the old offset and are written back below with the new one, so
  // this must stay between them. Without rotation, a transform at (5, 0, 0) and a new offset of
  // (0, 1, 0) put the Bullet origin at (5, 1, 0).
  b->shifted = CanShift(b);
  b->offset = b->shifted ? b->solids[0]->rel.getOrigin() : btVector3(0, 0, 0);
  body->setWorldTransform(ToBodyPose(b, pose));
  body->setInterpolationWorldTransform(ToBodyPose(b, interpolated));
  b->written = ToBodyPose(b, written);
  btCollisionShape* shape = &emptyShape;
  if (b->solids.size() == 1 && b->solids[0]->onBodyObject &&
      (b->shifted || b->solids[0]->rel.getOrigin().isZero())) {
    shape = b->solids[0]->shape.get();  // the common unit: no compound in between
    b->solids[0]->childIndex = 0;
  } else if (!b->solids.empty()) {
    // The flag gives the compound a bounds tree for its children, used here from nine solids on.
    b->compound = std::make_unique<btCompoundShape>(b->solids.size() > 8);
    for (size_t i = 0; i < b->solids.size(); ++i) {
      b->compound->addChildShape(b->solids[i]->rel, b->solids[i]->shape.get());
      // Must match the order in the compound: Bullet reports hits by child index and ColliderOf
      // looks that up in solids.
      b->solids[i]->childIndex = static_cast<int>(i);
    }
    shape = b->compound.get();
  }
  body->setCollisionShape(shape);
  if (!b->solids.empty()) {
    // Bullet has one friction and one restitution per body, so the first solid's values apply to
    // all of them.
    body->setFriction(b->solids[0]->collider->friction());
    body->setRestitution(b->solids[0]->collider->bounciness());
  }
  // Needs the shape set above for the inertia, and must precede addRigidBody, which treats a body
  // flagged static differently from a moving one.
  ApplyMassAndFactors(b);
  RefreshFilter(b);
  if (b->rb->mIsKinematic && b->solids.empty()) {
    b->parked = true;  // nothing to touch: Bullet would only move an empty shape about
  } else {
    world.addRigidBody(body);
    body->forceActivationState(DISABLE_DEACTIVATION);
    b->inWorld = true;
  }
  // A trigger's filter copies whether its body is dynamic, so it is renewed here and its pairs are
  // tested again.
  for (ColliderSlot* s : b->triggers) {
    RefreshFilter(s);
    world.refreshBroadphaseProxy(s->object.get());
  }
}

// ---- filters -------------------------------------------------------------------------------

void WorldImpl::RefreshFilter(BodySlot* b) {
  FilterInfo f;
  f.body = b;
  f.dynamic = !b->rb->mIsKinematic;
  // Joins all solids: layers 2 and 4 give 0x14. The pair passes if either layer may meet the other
  // object, and contacts are then sorted out per collider.
  for (const ColliderSlot* s : b->solids) {
    f.layerBits |= Bit(s->layer);
    f.collideMask |= MaskOf(s->layer);
  }
  b->filter = f;
}

void WorldImpl::RefreshFilter(ColliderSlot* s) {
  FilterInfo f;
  f.body = s->body;
  f.dynamic = s->body && !s->body->rb->mIsKinematic;
  f.trigger = s->trigger;
  f.layerBits = Bit(s->layer);
  f.collideMask = MaskOf(s->layer);
  s->filter = f;
}

// ---- shared helpers ------------------------------------------------------------------------

ColliderSlot* WorldImpl::ColliderOf(const btCollisionObject* o, int child_index) const {
  switch (o->getUserIndex()) {
    case kColliderObject:
      return static_cast<ColliderSlot*>(o->getUserPointer());
    case kBodyObject: {
      const auto* b = static_cast<const BodySlot*>(o->getUserPointer());
      // The child index has meaning only for a compound. With a single shape, or an index of -1,
      // the first solid is the answer, and that is null for a body without solids.
      if (b->compound && child_index >= 0 && child_index < static_cast<int>(b->solids.size()))
        return b->solids[child_index];
      return b->first;
    }
    default:
      return nullptr;
  }
}

btTransform WorldImpl::WorldPoseOf(const ColliderSlot* s) const {
  if (s->object) return s->object->getWorldTransform();
  if (s->body && s->body->body) {
    const btTransform& t = s->body->body->getWorldTransform();
    // With a compound the origin is not shifted, so `rel` applies. With a single direct shape the
    // Bullet origin is the collider centre already, and adding `rel` would count the offset twice.
    return s->body->compound ? t * s->rel : t;
  }
  return btTransform::getIdentity();
}

}  // namespace eng::physics_internal
