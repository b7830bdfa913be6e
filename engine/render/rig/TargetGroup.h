#pragma once
// A set of weighted points with radii for a virtual camera to frame. Members are transforms
// (read in world space every frame); a member whose object is gone or inactive drops out of the
// framing but keeps its slot, so indices stay stable for the code that tunes radii.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/rig/GroupFraming.h"

namespace eng {

class Transform;

class TargetGroup final : public Component {
 public:
  struct Target {
    Ref<Transform> transform;
    float weight = 1;  // <= 0: ignored
    float radius = 1;  // world units
  };

  bool WantsUpdates() const override { return false; }

  std::vector<Target>& targets() { return mTargets; }
  const std::vector<Target>& targets() const { return mTargets; }
  // Adds a member, or updates weight and radius when the transform is already one.
  void AddMember(Transform* transform, float weight, float radius);
  void RemoveMember(Transform* transform);
  void Clear() { mTargets.clear(); }

  // The members that take part now, in world space, in member order.
  std::vector<FramingSphere> Spheres() const;
  bool IsEmpty() const { return Spheres().empty(); }

 private:
  std::vector<Target> mTargets;
};

}  // namespace eng
