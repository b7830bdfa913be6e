#pragma once
// Position, rotation and scale relative to the parent; parents own their children's lifetime.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// A pose worked out for some transforms but not written into them yet (an animated figure whose
// parts nobody has looked at this frame). Reading or changing such a transform, or anything below
// it, writes the pose first, so every reader sees what an eager write would have left there.
class PendingPose {
 public:
  bool posePending() const { return mPending; }
  // Writes the pose; clears the flag first, as writing goes through the transforms' setters.
  virtual void WritePendingPose() = 0;

 protected:
  ~PendingPose() = default;
  bool mPending = false;
};

class Transform final : public Component {
 public:
  bool WantsUpdates() const override { return false; }

  const Vec3& localPosition() const {
    Settle();
    return mLocalPosition;
  }
  const Quat& localRotation() const {
    Settle();
    return mLocalRotation;
  }
  const Vec3& localScale() const { return mLocalScale; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation()); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(QuatFromEuler(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }
  // Both in world space with one change; what physics write-back uses.
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vec3& delta_world) { SetPosition(position() + delta_world); }
  void Rotate(const Vec3& euler_degrees);  // in local space
  void LookAt(const Vec3& world_point, const Vec3& up = Vec3(0, 1, 0));

  Transform* parent() const { return mParent; }
  // Keeps the world pose when `world_position_stays`, as game engines do.
  void SetParent(Transform* parent, bool world_position_stays = true);
  size_t childCount() const { return mChildren.size(); }
  Transform* GetChild(size_t i) const { return mChildren[i]; }
  const std::vector<Transform*>& children() const { return mChildren; }
  Transform* Find(std::string_view name) const;  // direct children; "a/b" walks down
  Transform* root();
  bool IsChildOf(const Transform* other) const;
  size_t GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Changes on every change of this transform or any ancestor; cheap change detection.
  // Versions come from one rising counter, so the newest along the parent chain tells.
  uint64_t version() const;

  // Asks for the lines a walk up the parent chain reads of this one (a hint; nothing changes).
  void PrefetchChain() const {
    __builtin_prefetch(&mParent);
    __builtin_prefetch(&mWorld[3]);
    __builtin_prefetch(&mPoser);
  }

  // Who may still owe this transform a pose (null: nobody); the poser clears it when it lets go.
  void SetPendingPose(PendingPose* poser) { mPoser = poser; }
  PendingPose* pendingPose() const { return mPoser; }

 private:
  void Settle() const {
    if (mPoser && mPoser->posePending()) mPoser->WritePendingPose();
  }
  void SettleUp() const {
    for (const Transform* t = this; t; t = t->mParent) t->Settle();
  }
  friend class GameObject;
  friend class Engine;
  void MarkDirty();
  void DetachFromParent();
  Vec3 mLocalPosition{0};
  Quat mLocalRotation{1, 0, 0, 0};
  Vec3 mLocalScale{1};
  Transform* mParent = nullptr;
  std::vector<Transform*> mChildren;
  // The world matrix is rebuilt on read when the newest version along the parent chain is not the
  // one it was built at: a change costs nothing below it until something reads there.
  mutable Mat4 mWorld{1};
  mutable uint64_t mWorldVersion = 0;
  uint64_t mVersion = 1;  // of this transform's own changes
  PendingPose* mPoser = nullptr;
};

}  // namespace eng
