/*
 * Keeps a registry of enabled cameras and converts points between world, viewport and screen
 * space. OnEnable and OnDisable maintain the registry, and main and allCameras filter it on each
 * call. World points reach the viewport through the view and projection matrices; the way back
 * scales by the field of view or the orthographic size, so no matrix is inverted. The screen size
 * is asked for on each conversion to or from pixels and never cached here.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"

namespace eng {
namespace {
std::vector<Ref<Camera>>& Registry() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}
uint64_t gEnableCounter = 0;

std::vector<Camera*> LiveCameras() {
  auto& reg = Registry();
  std::erase_if(reg, [](const Ref<Camera>& r) { return !r.Get(); });
  std::vector<Camera*> out;
  for (auto& r : reg) {
    Camera* c = r.Get();
    // Cameras that are inactive or marked destroyed are left out of the result but stay
    // registered, so they can reappear in a later call without being enabled again.
    if (c->isActiveAndEnabled() && !c->gameObject()->IsDestroyed()) out.push_back(c);
  }
  return out;
}

bool Finite(float v) { return std::isfinite(v); }
}  // namespace

void Camera::OnEnable() {
  mEnableOrder = ++gEnableCounter;
  // Appending keeps the registry in enable order, which the fallback in main and the ties in
  // allCameras depend on.
  Registry().push_back(Ref<Camera>(this));
}

void Camera::OnDisable() {
  std::erase_if(Registry(), [this](const Ref<Camera>& r) { return r.id() == GetInstanceID() || !r.Get(); });
}

Camera* Camera::main() {
  std::vector<Camera*> live = LiveCameras();  // enable order
  for (Camera* c : live)
    if (c->gameObject()->tag() == "MainCamera") return c;
  return live.empty() ? nullptr : live.front();
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> live = LiveCameras();
  // The sort must be stable: a plain one could swap cameras of equal depth and lose their enable
  // order.
  std::stable_sort(live.begin(), live.end(),
                   [](const Camera* a, const Camera* b) { return a->mDepth < b->mDepth; });
  return live;
}

void Camera::SetFieldOfView(float degrees) {
  if (Finite(degrees)) mFieldOfView = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::SetClipPlanes(float near_plane, float far_plane) {
  if (!Finite(near_plane) || !Finite(far_plane)) return;
  // Near is settled first and far follows from it: planes of 0 and 0 become 0.001 and 0.002
  // instead of a zero depth range.
  mNear = std::max(near_plane, 0.001f);
  mFar = std::max(far_plane, mNear + 0.001f);
}

void Camera::SetOrthographicSize(float half_height) {
  if (Finite(half_height) && half_height > 0) mOrthoSize = half_height;
}

void Camera::SetRect(const Vec4& v) {
  if (!Finite(v.x) || !Finite(v.y) || !Finite(v.z) || !Finite(v.w)) return;
  // Clipped to the screen; an empty viewport keeps a sliver so the math stays defined.
  const float x = std::clamp(v.x, 0.0f, 1.0f), y = std::clamp(v.y, 0.0f, 1.0f);
  const float w = std::clamp(v.z, 1e-4f, 1.0f), h = std::clamp(v.w, 1e-4f, 1.0f);
  mViewport = Vec4(x, y, w, h);
}

Vec4 Camera::pixelRect() const {
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  return Vec4(mViewport.x * W, mViewport.y * H, mViewport.z * W, mViewport.w * H);
}

float Camera::aspect() const {
  const Vec4 r = pixelRect();
  // A screen of zero height gives 1 here, which keeps a division by zero out of the projection
  // matrix.
  return r.w > 0 ? r.z / r.w : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  const Vec3 eye = t->position();
  const Quat q = t->rotation();
  // The target is one unit along the rotated +Z, and up is the rotated +Y, so roll is kept. Only
  // position and rotation enter; the transform's scale does not.
  return glm::lookAtLH(eye, eye + q * Vec3(0, 0, 1), q * Vec3(0, 1, 0));
}

Mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  // mOrthoSize is half the height, so a size of 5 at aspect 2 shows 20 units across and 10 up.
  if (mOrthographic)
    return glm::orthoLH_NO(-mOrthoSize * a, mOrthoSize * a, -mOrthoSize, mOrthoSize, mNear, mFar);
  return glm::perspectiveLH_NO(mFieldOfView * kDeg2Rad, a, mNear, mFar);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix() * view;
  float w = clip.w;
  // In perspective clip.w equals the view depth, so a point level with the eye would divide by
  // zero. The nudge keeps the sign, since a negative w marks a point behind the camera.
  if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
  // The third value is view-space distance, not clip depth, so the result can be passed straight
  // to ViewportToWorldPoint.
  return Vec3((clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return Vec3(ViewportToScreenPoint(Vec2(v)), v.z);
}

Vec3 Camera::ViewportToCameraSpace(Vec2 viewport, float z) const {
  const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
  if (mOrthographic) return Vec3(nx * mOrthoSize * aspect(), ny * mOrthoSize, z);
  const float tanHalf = std::tan(mFieldOfView * kDeg2Rad * 0.5f);
  // The view's half height at depth z is tanHalf * z: with 90 degrees, aspect 1 and z = 10, the
  // viewport corner (1, 1) lands at (10, 10, 10).
  return Vec3(nx * tanHalf * aspect() * z, ny * tanHalf * z, z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  const Transform* t = transform();
  return t->position() + t->rotation() * ViewportToCameraSpace(Vec2(viewport), viewport.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(Vec3(ScreenToViewportPoint(Vec2(screen)), screen.z));
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  const Transform* t = transform();
  const Quat q = t->rotation();
  Ray ray;
  ray.origin = t->position() + q * ViewportToCameraSpace(viewport, mNear);
  // Orthographic rays are parallel. Perspective rays run from the eye through the point at depth
  // 1, which lies on the same line as the near-plane origin.
  const Vec3 dirCam = mOrthographic ? Vec3(0, 0, 1) : ViewportToCameraSpace(viewport, 1);
  ray.direction = glm::normalize(q * dirCam);
  return ray;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const {
  const Vec4 r = pixelRect();
  return Vec2((screen.x - r.x) / r.z, (screen.y - r.y) / r.w);
}

Vec2 Camera::ViewportToScreenPoint(Vec2 viewport) const {
  const Vec4 r = pixelRect();
  return Vec2(r.x + viewport.x * r.z, r.y + viewport.y * r.w);
}

}  // namespace eng
