/*
 * Mixes two poses field by field for one progress value: at t = 0.25, a 60 degree view going to 40
 * gives 55.
 */
#include "engine/render/rig/CameraPose.h"

namespace eng {

CameraPose LerpPose(const CameraPose& from, const CameraPose& to, float t) {
  CameraPose out;
  out.position = from.position + (to.position - from.position) * t;
  out.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
  out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * t;
  return out;
}

}  // namespace eng
