#pragma once
// What a render backend does with recorded frames. The device owns recording, batching, text
// layout and atlases; a backend only uploads and draws, so every backend batches alike.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/Atlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/backend/Frame.h"

namespace eng::gfx {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual BackendKind kind() const = 0;
  // `shared`: the mesh goes into the shared shape table (see kSharedShapeVertices); the device
  // keeps the table's count, so a shared mesh always fits.
  virtual void UploadMesh(uint32_t slot, const MeshData& mesh, bool shared) = 0;
  virtual void ReleaseMesh(uint32_t slot) = 0;
  // Frame size for the coming frame: the window's drawable size, or the requested one.
  virtual glm::ivec2 FrameSize(glm::ivec2 requested) = 0;
  // Draws `frame` (uploading what changed in the atlases) and presents it; returns the counts.
  // `glyphs` is null when there is no font.
  virtual RenderStats Render(const Frame& frame, Atlas& pictures, Atlas* glyphs) = 0;
  // Pixels of the last rendered frame; empty where there are none.
  virtual Image ReadPixels() = 0;
  virtual void WaitIdle() = 0;
  // Samples per pixel of the scene target (0: no multisampling).
  virtual int MsaaSamples() const { return 0; }
  // The GL renderer rasterises on the CPU.
  virtual bool SoftwareRenderer() const { return false; }
  // The window's title; nothing where there is no window.
  virtual void SetTitle(const std::string& title) {}
};

std::unique_ptr<Backend> CreateNullBackend();
// Null with `error` set when the backend cannot start.
std::unique_ptr<Backend> CreateGlBackend(const DeviceConfig& config, std::string& error);

}  // namespace eng::gfx
