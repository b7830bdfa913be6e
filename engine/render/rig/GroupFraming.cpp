#include "engine/render/rig/GroupFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

bool TakesPart(const FramingSphere& s) {
  return s.weight > 0 && std::isfinite(s.weight) && std::isfinite(s.radius) && std::isfinite(s.center.x) &&
         std::isfinite(s.center.y) && std::isfinite(s.center.z);
}

// Half-view of one axis: tangent, sine and the slope 1/tangent of its side planes.
struct HalfView {
  float tan, sin, cot;
  explicit HalfView(float t) : tan(t), sin(t / std::sqrt(1 + t * t)), cot(1 / t) {}
};

}  // namespace

std::optional<Vec3> WeightedCenter(std::span<const FramingSphere> spheres) {
  Vec3 sum{0};
  float weight = 0;
  for (const FramingSphere& s : spheres) {
    if (!TakesPart(s)) continue;
    sum += s.center * s.weight;
    weight += s.weight;
  }
  if (weight <= 0 || !std::isfinite(weight)) return std::nullopt;
  return sum / weight;
}

std::optional<Vec3> FrameSpheres(std::span<const FramingSphere> spheres, const Quat& rotation,
                                 const FramingLens& lens, const FramingSettings& settings) {
  const std::optional<Vec3> centre = WeightedCenter(spheres);
  if (!centre) return std::nullopt;

  const Quat q = glm::normalize(rotation);
  const Vec3 right = q * Vec3(1, 0, 0), up = q * Vec3(0, 1, 0), fwd = q * Vec3(0, 0, 1);
  const float fov = std::isfinite(lens.fieldOfView) ? std::clamp(lens.fieldOfView, 0.01f, 179.0f) : 60.0f;
  const float aspect = std::isfinite(lens.aspect) && lens.aspect > 1e-4f ? lens.aspect : 1.0f;
  const float near_plane = std::isfinite(lens.nearPlane) ? std::max(lens.nearPlane, 0.0f) : 0.0f;
  const float keep = 1 - (std::isfinite(settings.padding) ? std::clamp(settings.padding, 0.0f, 0.9f) : 0.0f);
  const float tan_v = std::tan(fov * 0.5f * kDeg2Rad) * keep;
  const HalfView v(tan_v), h(tan_v * aspect);

  // Camera-space coordinates (along right, up, forward). For a side plane the camera depth Z must
  // stay below z - r / sin(half angle) - |offset from the view axis| / tan(half angle).
  const float cx = glm::dot(*centre, right), cy = glm::dot(*centre, up), cz = glm::dot(*centre, fwd);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  float x = cx, y = cy, z = kInf;
  if (settings.mode == FramingMode::CenterOnGroup) {
    for (const FramingSphere& s : spheres) {
      if (!TakesPart(s)) continue;
      const float r = std::max(s.radius, 0.0f);
      const float sx = glm::dot(s.center, right), sy = glm::dot(s.center, up), sz = glm::dot(s.center, fwd);
      z = std::min({z, sz - r / h.sin - std::fabs(sx - cx) * h.cot,
                    sz - r / v.sin - std::fabs(sy - cy) * v.cot, sz - r - near_plane});
    }
  } else {
    // Each side plane of the window, tangent t: the right one gives Z <= a_r + X / t_r, the left
    // one Z <= a_l - X / t_l; the best X meets both (and likewise Y).
    const auto side = [](float limit, float lo_bound) {
      return std::isfinite(limit) ? std::clamp(limit, lo_bound, 1.0f) : 1.0f;
    };
    const float t_r = h.tan * side(settings.windowMax.x, 0.05f),
                t_l = h.tan * side(-settings.windowMin.x, 0.05f);
    const float t_u = v.tan * side(settings.windowMax.y, 0.05f),
                t_d = v.tan * side(-settings.windowMin.y, 0.05f);
    const HalfView r_side(t_r), l_side(t_l), u_side(t_u), d_side(t_d);
    float a_r = kInf, a_l = kInf, a_d = kInf, a_u = kInf, z_near = kInf;
    for (const FramingSphere& s : spheres) {
      if (!TakesPart(s)) continue;
      const float r = std::max(s.radius, 0.0f);
      const float sx = glm::dot(s.center, right), sy = glm::dot(s.center, up), sz = glm::dot(s.center, fwd);
      a_r = std::min(a_r, sz - r / r_side.sin - sx * r_side.cot);
      a_l = std::min(a_l, sz - r / l_side.sin + sx * l_side.cot);
      a_u = std::min(a_u, sz - r / u_side.sin - sy * u_side.cot);
      a_d = std::min(a_d, sz - r / d_side.sin + sy * d_side.cot);
      z_near = std::min(z_near, sz - r - near_plane);
    }
    x = (a_l - a_r) / (r_side.cot + l_side.cot);
    y = (a_d - a_u) / (u_side.cot + d_side.cot);
    const float z_x = a_r + x * r_side.cot, z_y = a_u + y * u_side.cot;
    z = std::min({z_x, z_y, z_near});
    // Standing further back than one axis needs, the camera backs off along the window's middle
    // line so the spheres stay centred in it (no shift for a window centred on the view).
    const float mid_x = (t_r - t_l) * 0.5f, mid_y = (t_u - t_d) * 0.5f;
    x -= mid_x * (z_x - z);
    y -= mid_y * (z_y - z);
    const float lo = std::isfinite(settings.minDistance) ? settings.minDistance : 0.0f;
    const float hi = std::isfinite(settings.maxDistance) ? std::max(settings.maxDistance, lo) : 10000.0f;
    const float distance = std::clamp(cz - z, lo, hi);
    const float z_final = cz - distance;
    x -= mid_x * (z - z_final);
    y -= mid_y * (z - z_final);
    return right * x + up * y + fwd * z_final;
  }

  const float lo = std::isfinite(settings.minDistance) ? settings.minDistance : 0.0f;
  const float hi = std::isfinite(settings.maxDistance) ? std::max(settings.maxDistance, lo) : 10000.0f;
  const float distance = std::clamp(cz - z, lo, hi);
  return right * x + up * y + fwd * (cz - distance);
}

}  // namespace eng
