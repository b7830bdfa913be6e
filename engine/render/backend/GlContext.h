#pragma once
// Where a GL backend gets its context: an SDL window, or EGL with no display at all.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/render/backend/GlApi.h"

namespace eng::gfx {

class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual bool MakeCurrent() = 0;
  virtual GlApi::ProcLoader loader() const = 0;
  // The size frames are drawn at: a window's drawable size, else the requested size.
  virtual glm::ivec2 FrameSize(glm::ivec2 requested) = 0;
  // True when framebuffer 0 is a visible window the finished frame is blitted to and swapped.
  virtual bool HasWindow() const = 0;
  virtual void Present() = 0;
  virtual std::string Describe() const = 0;
  // OpenGL ES 3.0 rather than desktop GL 3.3 core: decides the shaders' version line.
  virtual bool IsEs() const = 0;
  virtual void SetTitle(const std::string& title) {}
};

std::unique_ptr<GlContext> CreateEglContext(bool gles, std::string& error);
std::unique_ptr<GlContext> CreateSdlWindowContext(const DeviceConfig& config, std::string& error);

}  // namespace eng::gfx
