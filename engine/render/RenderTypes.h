#pragma once
// Plain types shared by the render device, its backends and the components that feed it.
// Conventions: the world is left-handed (+X right, +Y up, +Z forward); build matrices with glm's
// LH functions (see MakeView / MakePerspective). Screen and UI coordinates are pixels of the
// frame with the origin at the top-left corner and y growing downwards. Colours are RGBA 0..1.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng::gfx {

// Typed handles; 0 is the null handle. Mesh handles carry slot + generation, so the handle of a
// destroyed mesh never aliases a newer one; pictures live as long as their device. Drawing with a
// null or stale handle is skipped, never a crash.
struct MeshId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const MeshId&) const = default;
};

struct PictureId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const PictureId&) const = default;
};

enum class BackendKind : uint8_t {
  Window,     // SDL2 window with a GL 3.3 core context (or GLES 3.0, see DeviceConfig::gles)
  Offscreen,  // EGL without a display (Mesa llvmpipe works), frame kept in a framebuffer object
  Null,       // no GL at all; records and counts exactly as the GL backends draw
};

const char* BackendName(BackendKind kind);

// How a mesh is shaded.
//  Flat:  faceted lighting from the screen-space face normal — the low-poly look, whatever the mesh.
//  Lit:   smooth lighting from the mesh's vertex normals.
//  Unlit: the colour as given (visors, glowing bits, flat ground marks).
enum class MaterialKind : uint8_t { Flat, Lit, Unlit };
inline constexpr int kMaterialKindCount = 3;

// Full-screen weather filters over the 3D scene (the UI stays on top, unfiltered). Flags combine:
// crystal and flag-wave are shown together on some stages.
enum class Filter : uint32_t {
  None = 0,
  Snow = 1u << 0,
  Crystal = 1u << 1,  // faceted "crystal vision", warm sandy tint
  FlagWave = 1u << 2,
  Rain = 1u << 3,
};
constexpr Filter operator|(Filter a, Filter b) {
  return static_cast<Filter>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFilter(Filter set, Filter one) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(one)) != 0;
}

// Which part of a UI rect stays visible for fill amounts below 1.
enum class FillDirection : uint8_t {
  LeftToRight,
  RightToLeft,
  BottomToTop,
  TopToBottom,
  Radial,  // clockwise from 12 o'clock, like a cooldown or waiting circle
};

// The anchor point `position` of DrawText names, on the text's box (first line's ascent to last
// line's descent).
enum class TextAlign : uint8_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};

enum class ParticleShape : uint8_t {
  Soft,    // round, soft-edged: smoke, glows, sparks
  Square,  // hard-edged: confetti, embers, debris
};

struct RectPx {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size, pixels
};

// Everything the 3D pass needs for one frame.
struct FrameParams {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};  // GL clip space, depth -1..1 (glm's *LH_NO functions)
  glm::vec4 clearColour{0.55f, 0.78f, 0.95f, 1.0f};
  glm::vec3 lightDirection{0.35f, -0.85f, 0.4f};  // the way the light travels, world space
  glm::vec3 lightColour{0.75f, 0.72f, 0.66f};
  glm::vec3 ambient{0.45f, 0.48f, 0.55f};  // added to every lit surface
  glm::vec3 fogColour{0.55f, 0.78f, 0.95f};
  float fogStart = 0.0f;  // view distance where fog begins, world units
  float fogEnd = 0.0f;    // view distance of full fog; fogEnd <= fogStart turns fog off
};

// Counts of the last finished frame. The Null backend reports what the GL backends draw for the
// same submissions, so draw-call budgets can be tested on any machine.
struct RenderStats {
  uint32_t submissions = 0;  // accepted Draw* calls
  uint32_t drawCalls = 0;    // GL draw commands (blits and clears not counted)
  uint32_t triangles = 0;
  uint32_t instances = 0;  // instances drawn by instanced draws (meshes, shadows, particles)
  bool operator==(const RenderStats&) const = default;
};

// RGBA8 pixels, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // Pixel as 0..1 colour; out-of-range coordinates read as transparent black.
  glm::vec4 At(int x, int y) const;
};

struct DeviceConfig {
  BackendKind backend = BackendKind::Offscreen;
  int width = 540;  // frame size in pixels; the window backend follows the window's drawable size
  int height = 960;
  std::string title = "gearstrike";
  int msaaSamples = 4;          // 0 or 1 turns multisampling off; clamped to what the driver offers
  bool msaaOnSoftware = false;  // multisample on a CPU rasteriser too (off: no MSAA there)
  // A CPU rasteriser holds every triangle of a frame binned until it draws; handing it the frame
  // in pieces of this many triangles bounds that memory and lets its threads start early.
  // -1: a default on software renderers, never on GPUs (a tiler would reload its tiles); 0: never.
  int flushTriangles = -1;
  // Raster threads of a CPU rasteriser (at most the machine's cores; 0: the driver's own count, one
  // per core). Its submitting thread is the frame's critical path: fewer raster threads leave it
  // more of a busy machine, and four keep up with a 500-unit battle.
  int softwareThreads = 4;
  bool gles = false;     // window and offscreen: an OpenGL ES 3.0 context (the phone's API), not GL 3.3 core
  std::string fontFile;  // empty: the engine's bundled default (DejaVu Sans)
};

// Left-handed camera helpers (GL depth range).
glm::mat4 MakeView(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
glm::mat4 MakePerspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

}  // namespace eng::gfx
