#include "engine/render/backend/Backend.h"

namespace eng::gfx {

namespace {

// No GL: keeps nothing, draws nothing, and reports the counts the GL backends would produce.
class NullBackend final : public Backend {
 public:
  BackendKind kind() const override { return BackendKind::Null; }
  void UploadMesh(uint32_t, const MeshData&, bool) override {}
  void ReleaseMesh(uint32_t) override {}
  glm::ivec2 FrameSize(glm::ivec2 requested) override { return requested; }
  RenderStats Render(const Frame& frame, Atlas& pictures, Atlas* glyphs) override {
    int top = 0, bottom = 0;
    pictures.TakeDirty(top, bottom);
    if (glyphs) glyphs->TakeDirty(top, bottom);
    return frame.planned;
  }
  Image ReadPixels() override { return {}; }
  void WaitIdle() override {}
};

}  // namespace

std::unique_ptr<Backend> CreateNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace eng::gfx
