/*
 * Keeps the physics world in step with each collider's settings. Enabling adds the collider to the
 * world, disabling or destroying it takes it out, and a setter stores its value and then tells the
 * world through ShapeChanged. A non-null mSlot is what counts as being in the world; without one,
 * setters only store the value.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace eng {

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Collider::~Collider() {
  if (mSlot)
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().RemoveCollider(this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().AddCollider(this);
}

void Collider::OnDisable() {
  if (mSlot)
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().RemoveCollider(this);
}

void Collider::ShapeChanged() {
  if (mSlot)
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->impl().ColliderChanged(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (mIsTrigger == trigger) return;
  mIsTrigger = trigger;
  // Outside the world there are no contacts to end, so storing the flag is enough.
  if (!mSlot) return;
  // A trigger and a solid report different events: end the old contacts, start afresh.
  if (PhysicsWorld* w = PhysicsWorld::Get()) {
    w->impl().RemoveCollider(this);
    w->impl().AddCollider(this);
  }
}

void Collider::SetCenter(const Vec3& center) {
  if (!Finite(center)) return;
  mCenter = center;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  // This test has to come first: std::max(NaN, 0) returns NaN, so the clamp below would let it
  // through.
  if (!std::isfinite(friction)) return;
  mFriction = std::max(friction, 0.0f);
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  if (!std::isfinite(bounciness)) return;
  mBounciness = std::clamp(bounciness, 0.0f, 1.0f);
  ShapeChanged();
}

// Null at either step means no body: no slot, or a slot without one.
Rigidbody* Collider::attachedRigidbody() const { return mSlot && mSlot->body ? mSlot->body->rb : nullptr; }

void BoxCollider::SetSize(const Vec3& size) {
  if (!Finite(size)) return;
  // Clamped per axis: (2, -1, 3) becomes (2, 0, 3).
  mSize = glm::max(size, Vec3(0));
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  if (!std::isfinite(radius)) return;
  mRadius = std::max(radius, 0.0f);
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  if (!std::isfinite(radius)) return;
  mRadius = std::max(radius, 0.0f);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!std::isfinite(height)) return;
  mHeight = std::max(height, 0.0f);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Out-of-range axes go to the nearest valid one: -1 becomes X, 5 becomes Z.
  mDirection = std::clamp(axis, 0, 2);
  ShapeChanged();
}

}  // namespace eng
