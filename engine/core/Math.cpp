/*
 * Builds and takes apart rotations, and measures and steps angles, points and colours. Degrees are
 * converted to radians and back inside these functions, and the interpolation helpers share
 * Clamp01, so they do not extrapolate.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat QuatFromEuler(const Vec3& e) {
  return AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
}

static float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
  if (d < 0) d += 360.0f;
  return d;
}

Vec3 EulerFromQuat(const Quat& q) {
  // Inverse of Y * X * Z.
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  // In Y * X * Z the third column's y is -sin(x), so the pitch can be read on its own.
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.9999f) {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near +-90 degrees of pitch, Y and Z turn about the same axis and cannot be told apart; z is
    // set to 0 and y takes the whole turn.
    x = sx > 0 ? kPi / 2 : -kPi / 2;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // `up` parallel to forward gives no right vector, so world Z stands in, then world X if forward
  // is along Z too.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vec3& from, const Vec3& to) {
  const float d = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (d < 1e-12f) return 0;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  return std::acos(std::clamp(glm::dot(from, to) / d, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float a = Angle(from, to);
  const float s = glm::dot(axis, glm::cross(from, to));
  return s < 0 ? -a : a;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float max_delta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= max_delta || len < 1e-9f) return target;
  return current + d / len * max_delta;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  // Takes the short way round: 350 to 10 gives -340, then +20.
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

float MoveTowardsAngle(float current, float target, float max_delta) {
  const float d = DeltaAngle(current, target);
  // The result is not wrapped: from 350 towards 10 with a step of 30 it is 370.
  if (std::fabs(d) <= max_delta) return current + d;
  return current + (d > 0 ? max_delta : -max_delta);
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace eng
