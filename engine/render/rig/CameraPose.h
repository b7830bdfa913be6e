#pragma once
// What a virtual camera hands to the real one: where it is, where it looks and how wide it sees.
#include "engine/anim/Ease.h"
#include "engine/core/Math.h"

namespace eng {

struct CameraPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;  // vertical, degrees
};

// How one virtual camera hands over to the next. A duration of 0 (or less) is a cut.
struct CameraBlend {
  Ease ease = Ease::InOutQuad;
  float duration = 1;  // seconds
};

// Position and field of view interpolated, rotation along the shortest arc; t is the eased
// progress (it may leave 0..1 slightly with overshooting eases).
CameraPose LerpPose(const CameraPose& from, const CameraPose& to, float t);

}  // namespace eng
