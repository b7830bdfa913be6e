#pragma once
// A camera: where the 3D scene is seen from and how it maps to the screen. Math only — the
// renderer reads the matrices and settings. Left-handed like the world: the camera looks along
// its transform's +Z with +Y up; clip space is GL's (depth -1..1, glm's *LH_NO functions).
// Screen points are pixels with the origin at the bottom-left, as Input reports them.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace eng {

enum class CameraClearFlags : uint8_t { SolidColor, DepthOnly, Nothing };

class Camera final : public Component {
 public:
  bool WantsUpdates() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  // The live camera tagged "MainCamera", else the first live camera to have been enabled; null
  // when there is none.
  static Camera* main();
  // Live cameras in draw order: ascending depth, ties by enable order.
  static std::vector<Camera*> allCameras();

  float fieldOfView() const { return mFieldOfView; }  // vertical, degrees
  void SetFieldOfView(float degrees);                 // clamped to 0.01..179
  float nearClipPlane() const { return mNear; }
  float farClipPlane() const { return mFar; }
  void SetClipPlanes(float near_plane, float far_plane);  // near >= 0.001, far > near
  bool orthographic() const { return mOrthographic; }
  void SetOrthographic(bool on) { mOrthographic = on; }
  float orthographicSize() const { return mOrthoSize; }  // half the view height, world units
  void SetOrthographicSize(float half_height);

  CameraClearFlags clearFlags() const { return mClearFlags; }
  void SetClearFlags(CameraClearFlags flags) { mClearFlags = flags; }
  const Color& backgroundColor() const { return mBackground; }
  void SetBackgroundColor(const Color& c) { mBackground = c; }
  float depth() const { return mDepth; }  // higher draws later (on top)
  void SetDepth(float depth) { mDepth = depth; }
  uint32_t cullingMask() const { return mCullingMask; }  // bit per layer; all by default
  void SetCullingMask(uint32_t mask) { mCullingMask = mask; }
  bool RendersLayer(int layer) const { return layer >= 0 && layer < 32 && (mCullingMask >> layer) & 1u; }

  // Normalized viewport on the screen (x, y, width, height in 0..1, bottom-left origin).
  const Vec4& rect() const { return mViewport; }
  void SetRect(const Vec4& viewport);
  Vec4 pixelRect() const;  // the viewport in pixels (x, y, width, height)
  float aspect() const;    // width / height of the viewport

  Mat4 worldToCameraMatrix() const;  // the view matrix
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // x, y in pixels; z is the distance in front of the camera along its forward axis (negative:
  // behind it, where x and y are mirrored as the projection maps them).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // x, y in pixels, z the distance in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // Starts on the near plane, unit direction.
  Ray ScreenPointToRay(Vec2 screen) const;

  // Viewport points: x, y 0..1 across the viewport, z as above.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Ray ViewportPointToRay(Vec2 viewport) const;
  Vec2 ScreenToViewportPoint(Vec2 screen) const;
  Vec2 ViewportToScreenPoint(Vec2 viewport) const;

 private:
  // Point at view-space depth z for a viewport point, in camera space.
  Vec3 ViewportToCameraSpace(Vec2 viewport, float z) const;

  float mFieldOfView = 60;
  float mNear = 0.3f;
  float mFar = 1000;
  bool mOrthographic = false;
  float mOrthoSize = 5;
  CameraClearFlags mClearFlags = CameraClearFlags::SolidColor;
  Color mBackground{0.19f, 0.30f, 0.47f, 1};
  float mDepth = 0;
  uint32_t mCullingMask = 0xFFFFFFFFu;
  Vec4 mViewport{0, 0, 1, 1};
  uint64_t mEnableOrder = 0;
};

}  // namespace eng
