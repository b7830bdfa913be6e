#pragma once
// A simulated body. Colliders on its object and on child objects (down to the next Rigidbody) make
// up its shape. Dynamic bodies write their world pose to the transform after every fixed step;
// moving the transform from code teleports the body (velocity kept). Kinematic bodies ignore
// forces and gravity and follow their transform; MovePosition / MoveRotation move them during the
// next step so that they push what they meet.
//
// Without an installed PhysicsWorld this is a plain component that keeps its settings and does
// nothing.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

namespace physics_internal {
struct BodySlot;
struct WorldImpl;
}  // namespace physics_internal

// How AddForce / AddTorque turn their argument into a velocity change at the next step.
enum class ForceMode : uint8_t {
  Force,           // newtons (newton-metres): Δv = F / m · dt
  Acceleration,    // m/s² (rad/s²), ignores mass: Δv = a · dt
  Impulse,         // N·s: Δv = J / m
  VelocityChange,  // m/s (rad/s), ignores mass: Δv = v
};

// World-axis locks. Position locks zero the body's motion along that axis, rotation locks its spin.
enum RigidbodyConstraints : uint32_t {
  kConstraintNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;
  bool WantsUpdates() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  float mass() const { return mMass; }
  void SetMass(float kg);  // clamped to at least 1e-4 kg
  // Linear drag per second: each step v ← v / (1 + drag · dt). 0 = none (default).
  float drag() const { return mDrag; }
  void SetDrag(float drag);
  // Same rule on the angular velocity; default 0.05.
  float angularDrag() const { return mAngularDrag; }
  void SetAngularDrag(float drag);
  // Spin is clamped to this many radians per second after each step; default 7.
  float maxAngularVelocity() const { return mMaxAngularVelocity; }
  void SetMaxAngularVelocity(float rad_per_s);

  bool isKinematic() const { return mIsKinematic; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return mUseGravity; }
  void SetUseGravity(bool on) { mUseGravity = on; }

  uint32_t constraints() const { return mConstraints; }
  void SetConstraints(uint32_t constraints);
  bool freezeRotation() const { return (mConstraints & kFreezeRotation) == kFreezeRotation; }
  void SetFreezeRotation(bool freeze);

  // World space, m/s and rad/s.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);

  // The simulated pose (equals the transform's world pose after a step).
  Vec3 position() const;
  Quat rotation() const;

  // Accumulate until the next fixed step, are applied there and then cleared. Kinematic bodies
  // drop them.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // Kinematic: moves there during the next step (what it hits is pushed). Dynamic: a teleport at
  // the next step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  // The rotation MoveRotation asked for and the next step has not reached yet, or null.
  const Quat* pendingRotation() const { return mHasMoveRotation ? &mMoveRotation : nullptr; }
  // In an installed physics world (enabled): steps move it, and Move* calls reach it.
  bool isSimulated() const { return mSlot != nullptr; }
  // Asks for the lines every physics step reads (a hint; nothing changes).
  void PrefetchHot() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&mIsKinematic);
    __builtin_prefetch(&mAngularFree);
    __builtin_prefetch(&mSlot);
  }

 private:
  friend struct physics_internal::WorldImpl;
  void SettingsChanged();

  float mMass = 1.0f;
  float mDrag = 0.0f;
  float mAngularDrag = 0.05f;
  float mMaxAngularVelocity = 7.0f;
  bool mIsKinematic = false;
  bool mUseGravity = true;
  bool mHasMovePosition = false;
  bool mHasMoveRotation = false;
  uint32_t mConstraints = kConstraintNone;
  Vec3 mVelocity{0};  // kept while not in a world
  Vec3 mAngularVelocity{0};
  // Pending velocity changes: `massed` is divided by mass (or inertia) at the step.
  Vec3 mLinearMassed{0};
  Vec3 mLinearFree{0};
  Vec3 mAngularMassed{0};
  Vec3 mAngularFree{0};
  Vec3 mMovePosition{0};
  Quat mMoveRotation{1, 0, 0, 0};
  physics_internal::BodySlot* mSlot = nullptr;
};

}  // namespace eng
