/*
 * Holds a body's settings and forwards them to its Bullet body while there is one. The link is
 * mSlot, which WorldImpl sets when the component is enabled and clears when it is removed; the
 * Bullet body behind it appears only at the next flush. Until then reads fall back to the stored
 * fields or the transform. Forces and Move* requests just collect in fields for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace eng {

namespace {
// A NaN in Bullet spreads to every body it touches; bad values are dropped at the door.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

using physics_internal::ToBt;
using physics_internal::ToQuat;
using physics_internal::ToVec3;

Rigidbody::~Rigidbody() {
  // Normally gone already (OnDisable / OnComponentDestroyed); this covers odd teardown orders.
  if (mSlot)
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().RemoveBody(this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().AddBody(this);
}

// RemoveBody copies Bullet's velocities into the fields and CreateBody starts from them, so a body
// disabled at 3 m/s resumes at 3 m/s when enabled again.
void Rigidbody::OnDisable() {
  if (mSlot)
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().RemoveBody(this);
}

void Rigidbody::SettingsChanged() {
  if (mSlot)
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().BodySettingsChanged(this);
}

void Rigidbody::SetMass(float kg) {
  if (!std::isfinite(kg)) return;
  // Bullet reads mass 0 as a static body, so SetMass(0) stores 1e-4 instead.
  mMass = std::max(kg, 1e-4f);
  SettingsChanged();
}
void Rigidbody::SetDrag(float drag) {
  // No SettingsChanged here, because drag is not among the properties it applies to the Bullet
  // body. A negative value would speed the body up, hence the floor of 0.
  if (std::isfinite(drag)) mDrag = std::max(drag, 0.0f);
}
void Rigidbody::SetAngularDrag(float drag) {
  if (std::isfinite(drag)) mAngularDrag = std::max(drag, 0.0f);
}
void Rigidbody::SetMaxAngularVelocity(float rad_per_s) {
  // Infinity is accepted, unlike in SetMass and the drag setters: it is a limit that no spin
  // reaches.
  if (!std::isnan(rad_per_s)) mMaxAngularVelocity = std::max(rad_per_s, 0.0f);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // A change of kind takes the body out of the world and rebuilds it at the next flush, so equal
  // values stop here.
  if (mIsKinematic == kinematic) return;
  mIsKinematic = kinematic;
  SettingsChanged();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  // Bits outside the six locks are dropped: 0xffffffff is stored as 0x7e.
  mConstraints = constraints & kFreezeAll;
  SettingsChanged();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Position locks survive both ways. With only kFreezePositionY (4) set, true gives 116 and false
  // gives 4 again; false also clears rotation locks that were set one by one.
  SetConstraints(freeze ? (mConstraints | kFreezeRotation) : (mConstraints & ~uint32_t{kFreezeRotation}));
}

namespace {
// Null in two cases: no slot, or a slot whose body the next flush has yet to create.
btRigidBody* BulletBody(physics_internal::BodySlot* slot) { return slot ? slot->body.get() : nullptr; }
}  // namespace

Vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = BulletBody(mSlot)) return ToVec3(b->getLinearVelocity());
  return mVelocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!Finite(v)) return;
  // Stored even when a Bullet body exists; without one, this is the value CreateBody starts from.
  mVelocity = v;
  if (btRigidBody* b = BulletBody(mSlot)) b->setLinearVelocity(ToBt(v));
}

Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = BulletBody(mSlot)) return ToVec3(b->getAngularVelocity());
  return mAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!Finite(w)) return;
  mAngularVelocity = w;
  if (btRigidBody* b = BulletBody(mSlot)) b->setAngularVelocity(ToBt(w));
}

Vec3 Rigidbody::position() const {
  if (btRigidBody* b = BulletBody(mSlot))
    return ToVec3(physics_internal::ToTransformPose(mSlot, b->getWorldTransform()).getOrigin());
  return transform()->position();
}

Quat Rigidbody::rotation() const {
  // No offset to undo as in position(): a shifted body differs from its transform only in its
  // origin.
  if (btRigidBody* b = BulletBody(mSlot)) return ToQuat(b->getWorldTransform().getRotation());
  return transform()->rotation();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!Finite(force)) return;
  switch (mode) {
    case ForceMode::Force:
      // Scaling by the step now lets forces and impulses share one sum, which is divided by the
      // mass in force at the step. At 0.02 s, 50 N adds 1 N·s, or 0.5 m/s on 2 kg.
      mLinearMassed += force * Time::fixedDeltaTime();
      break;
    case ForceMode::Acceleration:
      mLinearFree += force * Time::fixedDeltaTime();
      break;
    case ForceMode::Impulse:
      mLinearMassed += force;
      break;
    case ForceMode::VelocityChange:
      mLinearFree += force;
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!Finite(torque)) return;
  switch (mode) {
    case ForceMode::Force:
      mAngularMassed += torque * Time::fixedDeltaTime();
      break;
    case ForceMode::Acceleration:
      mAngularFree += torque * Time::fixedDeltaTime();
      break;
    case ForceMode::Impulse:
      mAngularMassed += torque;
      break;
    case ForceMode::VelocityChange:
      mAngularFree += torque;
      break;
  }
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!Finite(position)) return;
  // The last call before a step wins. The flag is separate because the zero vector is a valid
  // target.
  mMovePosition = position;
  mHasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  // A zero quaternion comes out of glm as the identity; NaN or infinite parts come out as NaN and
  // are dropped by the check below.
  const Quat q = glm::normalize(rotation);
  if (!std::isfinite(q.w) || !Finite(Vec3(q.x, q.y, q.z))) return;
  mMoveRotation = q;
  mHasMoveRotation = true;
}

}  // namespace eng
