/*
 * Works out the wanted pose in DesiredPose, then UpdatePose moves the stored pose towards it and
 * writes it onto the transform. mLastFrame limits the advance to once per frame and shows whether
 * the camera sat out a frame.
 */
#include "engine/render/rig/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/rig/TargetGroup.h"

namespace eng {

CameraPose VirtualCamera::DesiredPose(float aspect, float near_plane) const {
  Transform* self = transform();
  CameraPose p{self->position(), self->rotation(), mFieldOfView};
  if (TargetGroup* group = mGroup.Get()) {
    const std::vector<FramingSphere> spheres = group->Spheres();
    if (auto at = FrameSpheres(spheres, p.rotation, {mFieldOfView, aspect, near_plane}, mFraming))
      p.position = *at;
    return p;
  }
  if (Transform* follow = mFollow.Get()) p.position = follow->position() + mFollowOffset;
  // Comes after the follow step, since the direction is measured from the position set there.
  if (Transform* look = mLookAt.Get()) {
    const Vec3 dir = look->position() - p.position;
    if (glm::length(dir) > 1e-4f) p.rotation = LookRotation(dir);
  }
  return p;
}

const CameraPose& VirtualCamera::UpdatePose(float dt, float aspect, float near_plane) {
  const int64_t frame = Time::frameCount();
  if (frame == mLastFrame && !mSnap) return mPose;
  // Only computed positions are damped: a placed camera is where its transform says.
  const bool computed = mGroup.Get() || mFollow.Get();
  // A camera last used in frame 10 and again in frame 12 snaps rather than gliding in from a stale
  // pose.
  const bool snap = mSnap || mLastFrame < 0 || frame - mLastFrame > 1 || mDamping <= 0 || !computed;
  mLastFrame = frame;
  mSnap = false;

  const CameraPose want = DesiredPose(aspect, near_plane);
  if (snap) {
    mPose = want;
  } else {
    // Exponential, so the pace does not hang on the frame rate: dt 0.1 with damping 0.5 closes
    // about 18 % of the gap, and dt 0 holds the position.
    const float k = dt > 0 && std::isfinite(dt) ? 1 - std::exp(-dt / mDamping) : 0;
    mPose.position += (want.position - mPose.position) * k;
    mPose.fieldOfView = want.fieldOfView;
    // A look-at camera aims from where it really is, not from where it is heading.
    mPose.rotation = want.rotation;
    if (!mGroup.Get())
      if (Transform* look = mLookAt.Get()) {
        const Vec3 dir = look->position() - mPose.position;
        if (glm::length(dir) > 1e-4f) mPose.rotation = LookRotation(dir);
      }
  }
  Transform* self = transform();
  // DesiredPose reads this transform next frame, so a group that empties leaves the camera at its
  // last written position.
  self->SetPosition(mPose.position);
  self->SetRotation(mPose.rotation);
  return mPose;
}

}  // namespace eng
