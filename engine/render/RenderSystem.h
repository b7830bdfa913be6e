#pragma once
// Draws the frame (the Render phase): the 3D scene seen by the cameras — every enabled
// MeshRenderer, blob shadow and particle system on a layer the camera renders, lit and fogged by
// RenderSettings, with its weather filters — then the UI canvases on top.
//
// The device draws one 3D view per frame, so the camera on top (the last in draw order: highest
// depth, ties by enable order) is the one whose view is drawn; a camera below it only lends the
// clear colour when the top one does not clear (DepthOnly / Nothing). Cameras cover the whole
// frame. With no camera the frame is cleared to the sky colour and the UI is still drawn.
//
// The walk reuses its buffers: per object and frame it only records instances into the device's
// batches (one instanced draw per mesh and material, whatever the number of objects).
//
// Install once per Engine, after the UI system: it sets Screen to the device's frame size and
// installs the font metrics and picture sizes the UI lays out with. Afterwards a window's size
// decides Screen; offscreen and null frames follow Screen::SetSize. In a window it also reads the
// window's events (pointer, back key, close, resize) and shakes the camera on haptic impacts.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiDrawItem.h"

namespace eng {

namespace gfx {
class RenderDevice;
}
class UiPainter;
class WindowInput;

class RenderSystem final : public Subsystem {
 public:
  // Creates the device of `kind` at `size` pixels (the Null device, with a log line, when that
  // backend cannot start) and adds the system to the engine. Returns the one already installed.
  static RenderSystem* Install(Engine& engine, gfx::BackendKind kind, glm::ivec2 size = {540, 960});
  // Over a device made beforehand (the host opens the window before it makes the engine).
  static RenderSystem* Install(Engine& engine, std::unique_ptr<gfx::RenderDevice> device);
  static RenderSystem* Instance() { return sInstance; }

  explicit RenderSystem(std::unique_ptr<gfx::RenderDevice> device);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  void Render() override;

  gfx::RenderDevice& device() { return *mDevice; }
  gfx::BackendKind backend() const;
  // Counts of the last drawn frame (draw calls, instances, triangles, submissions).
  const gfx::RenderStats& Stats() const;
  int64_t framesDrawn() const { return mFrames; }

  // PNG of the last drawn frame (call after the frame's Render). Makes the folder when missing.
  // False on the Null device or when the file cannot be written.
  bool Screenshot(const std::string& path);

  // Off: frames draw nothing (no scene, no interface pictures or text; the interface is still laid
  // out). For a device nobody looks at, such as the headless game's null device.
  void SetFramesDrawn(bool drawn) { mFramesDrawn = drawn; }

  // New frame size (offscreen and null devices; a window follows its own size); Screen follows.
  void Resize(int width, int height);

  // Pictures for UI images beyond the generated ones; their size feeds preserveAspect and
  // Image::SetNativeSize. Null id for bad input.
  gfx::PictureId RegisterPicture(std::string_view name, int width, int height, std::span<const uint8_t> rgba,
                                 float sliceBorder = 0);
  // Painted by `paint` the first time a frame draws it: a picture headless never shows costs nothing.
  gfx::PictureId RegisterPicture(std::string_view name, int width, int height,
                                 std::function<std::vector<uint8_t>()> paint, float sliceBorder = 0);
  Vec2 PictureSize(std::string_view name) const;  // (0, 0) when unknown

  // A short shake of the drawn view (not of the camera object, so game code never sees it).
  // Strength 1 light .. 3 heavy. Haptic impacts call it in a window.
  void Shake(int strength);
  Vec3 shakeOffset() const;  // camera-space offset of the view this frame

 private:
  void DrawScene(uint32_t mask);
  void SyncScreen();

  static RenderSystem* sInstance;
  std::unique_ptr<gfx::RenderDevice> mDevice;
  std::unique_ptr<UiPainter> mPainter;
  std::unique_ptr<WindowInput> mWindowInput;
  std::array<gfx::MeshId, 6> mMeshes{};  // by PrimitiveMesh
  std::vector<UiDrawItem> mUiItems;
  std::map<std::string, Vec2, std::less<>> mPictureSizes;
  int64_t mFrames = 0;
  bool mFramesDrawn = true;
  float mShakeAmplitude = 0;  // world units
  float mShakeLeft = 0;       // seconds
  float mShakeTime = 0;
};

}  // namespace eng
