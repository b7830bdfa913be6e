/*
 * Stores members in a list and turns them into spheres afresh on each Spheres call, so moved,
 * disabled or reweighted members count from the next call.
 */
#include "engine/render/rig/TargetGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

void TargetGroup::AddMember(Transform* transform, float weight, float radius) {
  if (!transform) return;
  for (Target& t : mTargets)
    if (t.transform.Get() == transform) {
      t.weight = weight;
      t.radius = radius;
      return;
    }
  mTargets.push_back({Ref<Transform>(transform), weight, radius});
}

void TargetGroup::RemoveMember(Transform* transform) {
  std::erase_if(mTargets, [transform](const Target& t) { return t.transform.Get() == transform; });
}

std::vector<FramingSphere> TargetGroup::Spheres() const {
  std::vector<FramingSphere> out;
  out.reserve(mTargets.size());
  for (const Target& t : mTargets) {
    Transform* tr = t.transform.Get();
    // Skipped members leave no gap, so an index into the result is not an index into mTargets.
    if (!tr || !tr->gameObject()->activeInHierarchy() || t.weight <= 0) continue;
    out.push_back({tr->position(), t.radius, t.weight});
  }
  return out;
}

}  // namespace eng
