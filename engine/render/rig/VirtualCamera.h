#pragma once
// One framing of the scene that a StateDrivenCamera can switch to. It never renders; it works out
// a pose each frame it is in use and writes it onto its own transform, so its object shows where
// it is. Rules, first that applies:
//   position: mGroup set → framed (the orientation of this object's transform is the view
//             direction; see GroupFraming.h); mFollow set → the followed point + mFollowOffset
//             (world space); else this object's own position.
//   rotation: mLookAt set (and no mGroup) → turned to face it; else this object's own rotation.
// Computed positions (framed, followed) are damped: mDamping is a time constant in seconds (after
// that long the camera has closed 63 % of the gap; 0 snaps). A camera that was not in use last
// frame starts snapped.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/rig/CameraPose.h"
#include "engine/render/rig/GroupFraming.h"

namespace eng {

class Transform;
class TargetGroup;

class VirtualCamera final : public Component {
 public:
  bool WantsUpdates() const override { return false; }

  int mPriority = 0;        // the live camera with the highest priority wins when no state picks one
  float mFieldOfView = 60;  // vertical, degrees
  Ref<Transform> mFollow;
  Vec3 mFollowOffset{0, 8, -10};
  Ref<Transform> mLookAt;
  Ref<TargetGroup> mGroup;
  FramingSettings mFraming;
  float mDamping = 0;  // seconds

  // Where the camera wants to be right now, without damping; aspect and near plane are the real
  // camera's. Falls back to the own position when a framed group is empty.
  CameraPose DesiredPose(float aspect, float near_plane) const;
  // Advances the damped pose by dt (once per frame; later calls in the same frame return the
  // same pose) and writes it onto the transform.
  const CameraPose& UpdatePose(float dt, float aspect, float near_plane);
  const CameraPose& pose() const { return mPose; }
  // The next UpdatePose jumps straight to the desired pose.
  void Snap() { mSnap = true; }

 private:
  CameraPose mPose;
  int64_t mLastFrame = -1;
  bool mSnap = true;
};

}  // namespace eng
