/*
 * Names the backends for log lines and builds view and projection matrices with glm's left-handed
 * functions, the projection for clip depth -1..1.
 */
#include "engine/render/RenderTypes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng::gfx {

const char* BackendName(BackendKind kind) {
  switch (kind) {
    case BackendKind::Window:
      return "window";
    case BackendKind::Offscreen:
      return "offscreen";
    case BackendKind::Null:
      return "null";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

glm::mat4 MakeView(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
  return glm::lookAtLH(eye, target, up);
}

glm::mat4 MakePerspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
}

}  // namespace eng::gfx
