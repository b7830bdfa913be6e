#pragma once
// The low-level render device: one per window or offscreen target. A frame is recorded between
// BeginFrame and EndFrame; meshes are batched by mesh + material into instanced draws (the number
// of draw calls does not grow with the number of units, nor with where they stand: the detail levels
// of a built-in primitive share a draw), UI and text go into one batch drawn on top in submission
// order.
//
// Errors never crash: a backend that cannot start is reported by Create (callers fall back to
// Null), bad handles and bad input are skipped, a missing font draws no text.
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

namespace eng::gfx {

class Backend;
class Font;
class PictureRegistry;
struct Frame;
struct GlyphQuad;
struct MeshBatch;

class RenderDevice {
 public:
  struct CreateResult {
    std::unique_ptr<RenderDevice> device;  // null when the backend could not start
    std::string error;                     // why not
  };
  static CreateResult Create(const DeviceConfig& config);
  // The asked backend, or Null when it cannot start (the reason is logged and put in `why`).
  static std::unique_ptr<RenderDevice> CreateOrNull(const DeviceConfig& config, std::string* why = nullptr);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  BackendKind backend() const;
  // Samples per pixel of the 3D scene (0: none; always 0 on a software renderer unless asked).
  int msaaSamples() const;
  bool softwareRenderer() const;            // the GL renderer rasterises on the CPU
  void SetTitle(const std::string& title);  // the window's; nothing without a window
  // Frame size in pixels; the window backend follows the window's drawable size at BeginFrame.
  glm::ivec2 size() const { return mSize; }
  // New frame size for offscreen and null devices (clamped to 1..8192); windows ignore it.
  void Resize(int width, int height);

  // --- Meshes ---
  MeshId CreateMesh(const MeshData& data);  // null id for empty or broken data
  void DestroyMesh(MeshId mesh);            // built-in primitives cannot be destroyed
  const PrimitiveMeshes& primitives() const { return mPrimitives; }
  uint32_t MeshTriangles(MeshId mesh) const;  // 0 for null or stale ids

  // --- Pictures (UI images) ---
  // Generated at start: "circle", "rounded_rect" (nine-sliced), "star", "arrow", "coin", "gradient".
  // Re-registering a name replaces its pixels. Null id for bad input (see PictureRegistry).
  PictureId RegisterPicture(std::string_view name, int width, int height, std::span<const uint8_t> rgba,
                            float sliceBorder = 0);
  // A picture painted the first time a frame draws it (never on Null): `paint` gives its RGBA bytes.
  PictureId RegisterPicture(std::string_view name, int width, int height,
                            std::function<std::vector<uint8_t>()> paint, float sliceBorder = 0);
  PictureId FindPicture(std::string_view name) const;

  // --- Text ---
  bool hasFont() const { return mFont != nullptr; }
  glm::vec2 MeasureText(std::string_view utf8, float pixelSize);  // box size in pixels

  // --- Frame ---
  void BeginFrame(const FrameParams& params);
  // A round built-in primitive (sphere, capsule, cylinder, cone) that covers few pixels in this
  // frame's view is drawn with one of its coarser meshes (see DetailLevelFor), so a crowd of small
  // or distant units costs a fraction of the triangles. `model` is affine (its last row 0 0 0 1).
  void DrawMesh(MeshId mesh, const glm::mat4& model, const glm::vec4& colour,
                MaterialKind material = MaterialKind::Flat);
  // A soft dark disc on the ground (the XZ plane through `position`), drawn over opaque meshes.
  void DrawBlobShadow(const glm::vec3& position, float radius, float opacity = 0.35f);
  // A camera-facing quad `size` world units wide.
  void DrawParticle(const glm::vec3& position, float size, const glm::vec4& colour,
                    ParticleShape shape = ParticleShape::Soft, float rotationDegrees = 0);
  // `rect` in pixels (top-left origin). Without a picture the rect is a plain colour; with one the
  // picture is tinted by `colour`. `fillAmount` 0..1 keeps the part named by `fill` visible.
  void DrawUiRect(const RectPx& rect, const glm::vec4& colour, PictureId picture = {},
                  float fillAmount = 1.0f, FillDirection fill = FillDirection::LeftToRight);
  // `pixelSize` is the em size in pixels; `position` is the point of the text box `align` names.
  void DrawText(std::string_view utf8, const glm::vec2& position, float pixelSize, const glm::vec4& colour,
                TextAlign align = TextAlign::TopLeft, std::optional<glm::vec4> outline = std::nullopt);
  // Filters stay on until changed; pass the current time each frame to animate them (seconds).
  void SetFilter(Filter filter, float time);
  void EndFrame();

  // --- Results ---
  Image ReadPixels();                                  // the last finished frame; empty on Null
  bool Screenshot(const std::string& path);            // PNG of ReadPixels; false on Null or I/O failure
  void WaitIdle();                                     // blocks until the GPU has finished (benchmarks)
  const RenderStats& Stats() const { return mStats; }  // of the last finished frame

 private:
  RenderDevice(std::unique_ptr<Backend> backend, const DeviceConfig& config);
  bool Recording(const char* what);
  void AddQuad(const RectPx& dst, glm::vec2 uv0, glm::vec2 uv1, const RectPx& whole, const RectPx& clip,
               uint32_t colour, float mode, float param, uint32_t outline = 0);

  struct MeshSlot {
    uint32_t generation = 1;
    uint32_t triangles = 0;  // 0: free slot
    bool builtIn = false;
    bool shared = false;  // in the backend's shared shape table
  };
  MeshId AddMesh(const MeshData& data, bool builtIn);
  const MeshSlot* Slot(MeshId mesh, uint32_t& index) const;
  float RadiusPixels(const glm::mat4& model) const;

  std::unique_ptr<Backend> mBackend;
  std::unique_ptr<Frame> mFrame;
  std::unique_ptr<PictureRegistry> mPictures;
  std::unique_ptr<Font> mFont;
  std::vector<MeshSlot> mMeshes;
  std::vector<uint32_t> mFreeSlots;
  uint32_t mSharedVertices = 0;  // used of kSharedShapeVertices
  // Batches kept across frames (their instance arrays keep their capacity), indexed by
  // slot * 6 + material * 2 + translucent.
  std::vector<std::unique_ptr<MeshBatch>> mBatches;
  std::vector<uint32_t> mUsedBatches;
  std::vector<GlyphQuad> mGlyphScratch;
  PrimitiveMeshes mPrimitives;
  uint32_t mBoxSlot = ~0u;  // the built-in box, drawn on its shared corners (never Lit)
  // Slots of the coarser levels (1..) of the round built-ins, by the built-in's slot; 0: none.
  std::vector<std::array<uint32_t, kDetailLevels - 1>> mCoarser;
  glm::mat4 mViewProjection{1.0f};
  float mPixelsPerUnit = 0;  // projection's y scale times half the frame height
  glm::ivec2 mSize{0, 0};
  glm::ivec2 mRequested{0, 0};
  Filter mFilter = Filter::None;
  float mFilterTime = 0;
  RenderStats mStats;
  uint32_t mSubmissions = 0;
  bool mRecording = false;
  bool mWarnedNotRecording = false;
};

}  // namespace eng::gfx
