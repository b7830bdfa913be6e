/*
 * Turns drawing calls into one recorded frame and hands it to a backend. BeginFrame empties the
 * last recording and fixes the frame's size and view; the Draw calls then append mesh instances to
 * batches keyed by slot, material and translucency, and push shadows, particles and UI vertices
 * into the Frame. EndFrame sorts the batches in use, passes the frame to the backend and keeps its
 * statistics. Draw calls outside that pair are ignored. Meshes live in numbered slots whose ids
 * carry a generation, so an id that outlives its mesh is told apart from the next mesh in that
 * slot.
 */
#include "engine/render/RenderDevice.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Font.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Pictures.h"
#include "engine/render/backend/Backend.h"
#include "engine/render/backend/Frame.h"

#ifndef GS_FONT_FILE
// The build can define this to name a font, tried after the configured file and before the system
// one.
#define GS_FONT_FILE ""
#endif

namespace eng::gfx {

namespace {

// An id holds index + 1 in the low 16 bits and the slot's generation in the high 16: the first
// mesh in slot 2 gets (1 << 16) | 3 = 65539, and 0 stays free as the null id.
constexpr uint32_t kSlotBits = 16;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr int kMaxFrameSide = 8192;
// Outline width of text, em; kept inside the SDF padding of the atlas.
constexpr float kOutlineEm = 0.09f;

// Red goes into the lowest byte and alpha into the highest, each clamped and rounded: (1, 0, 0,
// 0.5) gives the bytes 255, 0, 0, 128, that is 0x800000FF.
uint32_t PackColour(const glm::vec4& c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const glm::vec2& v) { return Finite(v.x) && Finite(v.y); }
bool Finite(const glm::vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// The first path that loads wins. A null result is a normal state for the device: MeasureText then
// returns zero and DrawText draws nothing.
std::unique_ptr<Font> LoadFont(const DeviceConfig& config) {
  std::vector<std::string> paths;
  if (!config.fontFile.empty()) paths.push_back(config.fontFile);
  paths.emplace_back(GS_FONT_FILE);
  paths.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");  // where Debian puts it
  std::string error;
  for (const auto& p : paths) {
    if (p.empty()) continue;
    if (auto font = Font::Load(p, &error)) return font;
  }
  spdlog::warn("no font ({}); text is not drawn", error);
  return nullptr;
}

}  // namespace

RenderDevice::CreateResult RenderDevice::Create(const DeviceConfig& config) {
  std::unique_ptr<Backend> backend;
  std::string error;
  if (config.backend == BackendKind::Null)
    backend = CreateNullBackend();
  else
    backend = CreateGlBackend(config, error);
  if (!backend) return {nullptr, std::string(BackendName(config.backend)) + " backend: " + error};
  // The constructor is private and out of reach of std::make_unique, hence the plain new.
  return {std::unique_ptr<RenderDevice>(new RenderDevice(std::move(backend), config)), {}};
}

// `why` is written only on the fallback, so the caller's string keeps its old content when the
// asked backend starts.
std::unique_ptr<RenderDevice> RenderDevice::CreateOrNull(const DeviceConfig& config, std::string* why) {
  auto result = Create(config);
  // The device is a member of a local, which return does not move by itself; unique_ptr cannot be
  // copied.
  if (result.device) return std::move(result.device);
  spdlog::warn("{}; drawing nothing (null backend)", result.error);
  if (why) *why = result.error;
  DeviceConfig null = config;
  null.backend = BackendKind::Null;
  return std::move(Create(null).device);
}

// The order of creation matters. The box comes first and takes slot 0, which lets 0 in mCoarser
// mean "no coarser level". The full meshes also claim room in the shared table before their
// coarser levels do.
RenderDevice::RenderDevice(std::unique_ptr<Backend> backend, const DeviceConfig& config)
    : mBackend(std::move(backend)),
      mFrame(std::make_unique<Frame>()),
      mPictures(std::make_unique<PictureRegistry>(config.backend != BackendKind::Null)),
      mFont(LoadFont(config)) {
  Resize(config.width, config.height);
  auto builtIn = [this](const MeshData& data) { return AddMesh(data, true); };
  mPrimitives.box = builtIn(MakeCornerBox());
  mBoxSlot = (mPrimitives.box.value & kSlotMask) - 1;
  mPrimitives.sphere = builtIn(MakeSphere());
  mPrimitives.capsule = builtIn(MakeCapsule());
  mPrimitives.cylinder = builtIn(MakeCylinder());
  mPrimitives.cone = builtIn(MakeCone());
  mPrimitives.plane = builtIn(MakePlane());
  // Coarser levels: a sphere has half as many rings as segments and a capsule's cap a quarter
  // (rounded up), so the outline strays as far along a meridian as around the equator.
  auto coarser = [&](MeshId full, auto make) {
    // The table reaches only as far as the last round built-in, so DrawMesh checks its size before
    // indexing. Rows added by the resize start as zeros, which leaves the box's row reading as
    // none.
    const uint32_t at = (full.value & kSlotMask) - 1;
    if (mCoarser.size() <= at) mCoarser.resize(at + 1, {});
    // Level 0 is the full mesh itself, so level n is stored at n - 1.
    for (int level = 1; level < kDetailLevels; ++level)
      mCoarser[at][static_cast<size_t>(level - 1)] =
          (builtIn(make(kDetailSegments[level])).value & kSlotMask) - 1;
  };
  coarser(mPrimitives.sphere, [](int n) { return MakeSphere(n, n / 2); });
  coarser(mPrimitives.capsule, [](int n) { return MakeCapsule(n, (n + 3) / 4); });
  coarser(mPrimitives.cylinder, [](int n) { return MakeCylinder(n); });
  coarser(mPrimitives.cone, [](int n) { return MakeCone(n); });
}

// Defined here because the header only declares Backend, Frame, Font and PictureRegistry, and
// unique_ptr needs the complete types to delete them.
RenderDevice::~RenderDevice() = default;

BackendKind RenderDevice::backend() const { return mBackend->kind(); }
int RenderDevice::msaaSamples() const { return mBackend->MsaaSamples(); }
bool RenderDevice::softwareRenderer() const { return mBackend->SoftwareRenderer(); }
void RenderDevice::SetTitle(const std::string& title) { mBackend->SetTitle(title); }

void RenderDevice::Resize(int width, int height) {
  // Resize(0, 10000) requests 1 x 8192.
  mRequested = {std::clamp(width, 1, kMaxFrameSide), std::clamp(height, 1, kMaxFrameSide)};
  // During a frame only the request is stored: mSize keeps the size the frame was begun with, and
  // the next BeginFrame asks the backend again.
  if (!mRecording) mSize = mBackend->FrameSize(mRequested);
}

// --- Meshes ---

MeshId RenderDevice::CreateMesh(const MeshData& data) { return AddMesh(data, false); }

// Serves both callers' meshes and built-ins. It takes a freed slot before growing the table, and
// gives the null id for bad data or a full table.
MeshId RenderDevice::AddMesh(const MeshData& data, bool builtIn) {
  if (data.indices.empty() || !data.IsValid()) {
    spdlog::warn("mesh with {} vertices / {} indices rejected", data.vertices.size(), data.indices.size());
    return {};
  }
  uint32_t index;
  if (!mFreeSlots.empty()) {
    index = mFreeSlots.back();
    mFreeSlots.pop_back();
  } else {
    // The highest index handed out is 65534, whose index + 1 = 65535 still fits the low 16 bits;
    // one more would spill into the generation.
    if (mMeshes.size() >= kSlotMask) return {};
    index = static_cast<uint32_t>(mMeshes.size());
    mMeshes.emplace_back();
  }
  // The generation is left alone: a reused slot must keep the one DestroyMesh gave it, or old ids
  // would match again.
  MeshSlot& slot = mMeshes[index];
  slot.triangles = data.TriangleCount();
  slot.builtIn = builtIn;
  // Built-ins stay for the device's life, so the shared table never has holes.
  const auto vertices = static_cast<uint32_t>(data.vertices.size());
  // A built-in that does not fit in what is left of the shared table is uploaded as unshared, and
  // a smaller one after it may still fit.
  slot.shared = builtIn && mSharedVertices + vertices <= kSharedShapeVertices;
  if (slot.shared) mSharedVertices += vertices;
  mBackend->UploadMesh(index, data, slot.shared);
  return MeshId{(slot.generation << kSlotBits) | (index + 1)};
}

// Resolves an id, returning null for the null id, an index out of range, a free slot or another
// generation. `index` may already be set when the result is null, so callers must test the
// pointer.
const RenderDevice::MeshSlot* RenderDevice::Slot(MeshId mesh, uint32_t& index) const {
  const uint32_t low = mesh.value & kSlotMask;
  if (low == 0 || low > mMeshes.size()) return nullptr;
  index = low - 1;
  const MeshSlot& slot = mMeshes[index];
  if (slot.triangles == 0 || (slot.generation & kSlotMask) != (mesh.value >> kSlotBits)) return nullptr;
  return &slot;
}

void RenderDevice::DestroyMesh(MeshId mesh) {
  uint32_t index = 0;
  const MeshSlot* found = Slot(mesh, index);
  if (!found || found->builtIn) return;
  if (mRecording) {
    // Instances recorded this frame still name the slot; drop them with it.
    for (int k = 0; k < 2 * kMaterialKindCount; ++k) {
      // A slot's batches lie side by side, two per material kind, so the loop meets each material
      // both opaque and translucent. The size check is needed because mBatches grows only to the
      // highest key drawn so far.
      const size_t b = static_cast<size_t>(index) * 2 * kMaterialKindCount + static_cast<size_t>(k);
      if (b < mBatches.size() && mBatches[b]) mBatches[b]->instances.clear();
    }
  }
  MeshSlot& slot = mMeshes[index];
  slot.triangles = 0;
  // The new generation makes ids already handed out fail in Slot. After 65535 the mask gives 0,
  // which is replaced by 1.
  slot.generation = (slot.generation + 1) & kSlotMask;
  if (slot.generation == 0) slot.generation = 1;
  mBackend->ReleaseMesh(index);
  mFreeSlots.push_back(index);
}

uint32_t RenderDevice::MeshTriangles(MeshId mesh) const {
  uint32_t index = 0;
  const MeshSlot* slot = Slot(mesh, index);
  return slot ? slot->triangles : 0;
}

// --- Pictures and text ---

PictureId RenderDevice::RegisterPicture(std::string_view name, int width, int height,
                                        std::span<const uint8_t> rgba, float sliceBorder) {
  return mPictures->Register(name, width, height, rgba, sliceBorder);
}

PictureId RenderDevice::RegisterPicture(std::string_view name, int width, int height,
                                        std::function<std::vector<uint8_t>()> paint, float sliceBorder) {
  return mPictures->Register(name, width, height, std::move(paint), sliceBorder);
}

PictureId RenderDevice::FindPicture(std::string_view name) const { return mPictures->Find(name); }

glm::vec2 RenderDevice::MeasureText(std::string_view utf8, float pixelSize) {
  return mFont ? mFont->Measure(utf8, pixelSize) : glm::vec2(0.0f);
}

// --- Frame ---

bool RenderDevice::Recording(const char* what) {
  if (mRecording) return true;
  // One warning per device, whichever call comes first, so a misplaced call repeated each frame
  // does not flood the log.
  if (!mWarnedNotRecording) {
    mWarnedNotRecording = true;
    spdlog::warn("{} outside BeginFrame/EndFrame ignored", what);
  }
  return false;
}

void RenderDevice::BeginFrame(const FrameParams& params) {
  if (mRecording) spdlog::warn("BeginFrame without EndFrame; the unfinished frame is dropped");
  // DrawMesh takes an empty instance list as a batch's first use in a frame, so last frame's
  // instances must go before recording starts.
  for (uint32_t b : mUsedBatches) mBatches[b]->instances.clear();
  mUsedBatches.clear();
  Frame& f = *mFrame;
  f.batches.clear();
  f.shadows.clear();
  f.particles.clear();
  f.ui.clear();
  f.params = params;
  const float len = glm::length(params.lightDirection);
  // A zero, tiny, NaN or infinite direction cannot be normalised and becomes straight down.
  f.params.lightDirection =
      len > 1e-6f && std::isfinite(len) ? params.lightDirection / len : glm::vec3(0, -1, 0);
  // The backend's answer may differ from the request, so it is read before the pixel scale that
  // depends on it.
  f.size = mBackend->FrameSize(mRequested);
  mSize = f.size;
  mViewProjection = f.params.projection * f.params.view;
  // A y scale of 1.732 (a 60 degree field of view) and a height of 1080 give about 935 pixels per
  // world unit at w = 1.
  mPixelsPerUnit = f.params.projection[1][1] * 0.5f * static_cast<float>(f.size.y);
  mSubmissions = 0;
  mRecording = true;
}

void RenderDevice::DrawMesh(MeshId mesh, const glm::mat4& model, const glm::vec4& colour,
                            MaterialKind material) {
  if (!Recording("DrawMesh")) return;
  uint32_t index = 0;
  const MeshSlot* slot = Slot(mesh, index);
  if (!slot) return;
  // Stays the slot the caller named while `index` may move to a coarser mesh; EndFrame sorts by it
  // to bring the levels of one primitive together.
  const uint32_t family = index;
  if (index < mCoarser.size() && mCoarser[index][0] != 0) {
    const int level = DetailLevelFor(RadiusPixels(model));
    if (level > 0) {
      index = mCoarser[index][static_cast<size_t>(level - 1)];
      slot = &mMeshes[index];
    }
  }
  int mat = static_cast<int>(material) < kMaterialKindCount ? static_cast<int>(material) : 0;
  // A box's vertex normals would be its face normals, so it lights the same flat, from its faces,
  // and its corners need no normals of their own.
  if (index == mBoxSlot && mat == static_cast<int>(MaterialKind::Lit))
    mat = static_cast<int>(MaterialKind::Flat);
  const bool translucent = colour.a < 0.999f;
  // With three material kinds, slot 4, material 1 and a translucent colour give 4 * 6 + 1 * 2 + 1
  // = 27.
  const size_t key = static_cast<size_t>(index) * 2 * kMaterialKindCount + static_cast<size_t>(mat) * 2 +
                     (translucent ? 1 : 0);
  if (key >= mBatches.size()) mBatches.resize(key + 1);
  auto& batch = mBatches[key];
  if (!batch) batch = std::make_unique<MeshBatch>();
  // The first instance of the frame describes the batch and lists it as used; later ones are only
  // appended.
  if (batch->instances.empty()) {
    batch->slot = index;
    batch->family = family;
    batch->shared = slot->shared;
    batch->material = static_cast<MaterialKind>(mat);
    batch->translucent = translucent;
    batch->trianglesPerInstance = slot->triangles;
    mUsedBatches.push_back(static_cast<uint32_t>(key));
  }
  batch->instances.push_back({model, colour});
  ++mSubmissions;
}

// Screen radius of a lathed primitive's cross-section (radius 0.5 in its local X and Z); infinite
// at or behind the eye, which keeps the full mesh.
float RenderDevice::RadiusPixels(const glm::mat4& model) const {
  const glm::mat4& vp = mViewProjection;
  const glm::vec3 at(model[3]);
  // Only the clip-space w of the model's origin is needed, so just the fourth row of the matrix is
  // multiplied out.
  const float w = vp[0][3] * at.x + vp[1][3] * at.y + vp[2][3] * at.z + vp[3][3];
  // Written as a negation so that a NaN also lands here.
  if (!(w > 1e-4f)) return std::numeric_limits<float>::infinity();
  const glm::vec3 x(model[0]), z(model[2]);
  // The longer of the two axes decides, so an uneven scale errs towards more detail. At unit
  // scale, 935 pixels per unit and w = 10 the result is 0.5 * 935 / 10, about 47 pixels.
  const float radius = 0.5f * std::sqrt(std::max(glm::dot(x, x), glm::dot(z, z)));
  return radius * std::abs(mPixelsPerUnit) / w;
}

void RenderDevice::DrawBlobShadow(const glm::vec3& position, float radius, float opacity) {
  if (!Recording("DrawBlobShadow")) return;
  // The negated comparisons turn away NaN as well as zero and negative values.
  if (!Finite(position) || !(radius > 0) || !Finite(radius) || !(opacity > 0)) return;
  mFrame->shadows.push_back({glm::vec4(position, radius), glm::vec4(std::min(opacity, 1.0f), 0, 0, 0)});
  ++mSubmissions;
}

void RenderDevice::DrawParticle(const glm::vec3& position, float size, const glm::vec4& colour,
                                ParticleShape shape, float rotationDegrees) {
  if (!Recording("DrawParticle")) return;
  if (!Finite(position) || !(size > 0) || !Finite(size) || !Finite(rotationDegrees)) return;
  // Size travels in the position's w; the last vector holds the square flag and the rotation in
  // radians.
  mFrame->particles.push_back(
      {glm::vec4(position, size), colour,
       glm::vec4(shape == ParticleShape::Square ? 1.0f : 0.0f, glm::radians(rotationDegrees), 0, 0)});
  ++mSubmissions;
}

// Cuts `dst` to `clip` and appends four vertices, or none when nothing is left. Texture
// coordinates follow the cut: a quad 100 wide clipped to its left 25 pixels ends a quarter of the
// way from uv0 to uv1. Local coordinates are measured against `whole`, so the pieces of a
// nine-slice share one 0..1 range.
void RenderDevice::AddQuad(const RectPx& dst, glm::vec2 uv0, glm::vec2 uv1, const RectPx& whole,
                           const RectPx& clip, uint32_t colour, float mode, float param, uint32_t outline) {
  const float x0 = std::max(dst.x, clip.x), y0 = std::max(dst.y, clip.y);
  const float x1 = std::min(dst.x + dst.w, clip.x + clip.w), y1 = std::min(dst.y + dst.h, clip.y + clip.h);
  // An overlap that is not empty also means `dst` has a width and a height, which the divisions in
  // uvAt rely on.
  if (!(x1 > x0) || !(y1 > y0)) return;
  auto uvAt = [&](float x, float y) {
    return glm::vec2(uv0.x + (uv1.x - uv0.x) * (x - dst.x) / dst.w,
                     uv0.y + (uv1.y - uv0.y) * (y - dst.y) / dst.h);
  };
  auto localAt = [&](float x, float y) {
    return glm::vec2((x - whole.x) / whole.w, (y - whole.y) / whole.h);
  };
  auto& ui = mFrame->ui;
  for (const glm::vec2 p : {glm::vec2(x0, y0), glm::vec2(x1, y0), glm::vec2(x1, y1), glm::vec2(x0, y1)})
    ui.push_back({p, uvAt(p.x, p.y), colour, outline, localAt(p.x, p.y), mode, param});
}

void RenderDevice::DrawUiRect(const RectPx& rect, const glm::vec4& colour, PictureId picture,
                              float fillAmount, FillDirection fill) {
  if (!Recording("DrawUiRect")) return;
  if (!Finite(glm::vec2(rect.x, rect.y)) || !(rect.w > 0) || !(rect.h > 0) || !Finite(rect.w) ||
      !Finite(rect.h))
    return;
  // Counted before the fill is looked at, so an empty bar is still a submission.
  ++mSubmissions;
  // A fill amount that is not finite shows the whole rect.
  const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
  if (amount <= 0.0f) return;
  RectPx clip = rect;
  float mode = 0.0f;
  switch (fill) {
    case FillDirection::LeftToRight:
      clip.w *= amount;
      break;
    case FillDirection::RightToLeft:
      // For a rect 200 wide and an amount of 0.25 the left edge moves by 150 and the right 50
      // pixels stay.
      clip.x += rect.w * (1 - amount);
      clip.w *= amount;
      break;
    case FillDirection::TopToBottom:
      clip.h *= amount;
      break;
    case FillDirection::BottomToTop:
      clip.y += rect.h * (1 - amount);
      clip.h *= amount;
      break;
    case FillDirection::Radial:
      // A radial fill cannot be cut as a rectangle, so the clip stays whole and the vertices carry
      // mode 1 with the amount as their parameter. A full one is drawn as a plain quad.
      mode = amount < 1.0f ? 1.0f : 0.0f;
      break;
  }
  const Atlas& atlas = mPictures->atlas();
  const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
  const PictureEntry* entry = mPictures->Use(picture);
  // Without a picture the quad samples the atlas's white area, so the same path serves plain
  // colours.
  const AtlasRect& ar = entry ? entry->rect : mPictures->white();
  const glm::vec2 uv0{static_cast<float>(ar.x) / aw, static_cast<float>(ar.y) / ah};
  const glm::vec2 uv1{static_cast<float>(ar.x + ar.w) / aw, static_cast<float>(ar.y + ar.h) / ah};
  const uint32_t c = PackColour(colour);
  if (!entry || entry->sliceBorder <= 0) {
    AddQuad(rect, uv0, uv1, rect, clip, c, mode, amount);
    return;
  }
  // Nine-slice: corners keep their pixel size (shrunk only when the rect is too small for them).
  const float b = entry->sliceBorder;
  // `b` cuts the texture and `d` the screen. With a border of 16 and a rect 20 high and wide
  // enough, d is 10: whole 16-texel corners are squeezed into 10 pixels, and the middle row has no
  // height and is skipped below.
  const float d = std::min({b, rect.w * 0.5f, rect.h * 0.5f});
  const float xs[4] = {rect.x, rect.x + d, rect.x + rect.w - d, rect.x + rect.w};
  const float ys[4] = {rect.y, rect.y + d, rect.y + rect.h - d, rect.y + rect.h};
  const float us[4] = {uv0.x, uv0.x + b / aw, uv1.x - b / aw, uv1.x};
  const float vs[4] = {uv0.y, uv0.y + b / ah, uv1.y - b / ah, uv1.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        AddQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                rect, clip, c, mode, amount);
}

void RenderDevice::DrawText(std::string_view utf8, const glm::vec2& position, float pixelSize,
                            const glm::vec4& colour, TextAlign align, std::optional<glm::vec4> outline) {
  if (!Recording("DrawText")) return;
  if (!Finite(position) || !(pixelSize > 0) || !Finite(pixelSize)) return;
  ++mSubmissions;
  if (!mFont || utf8.empty()) return;
  // The scratch list is a member so that its allocation is reused from one text to the next.
  std::vector<GlyphQuad>& quads = mGlyphScratch;
  quads.clear();
  mFont->Layout(utf8, position, std::min(pixelSize, 2048.0f), align, quads);
  const uint32_t c = PackColour(colour);
  const bool hasOutline = outline && outline->a > 0.0f;
  // Without an outline its colour is the fill's, so the soft edge does not darken.
  const uint32_t o = hasOutline ? PackColour(*outline) : (c & 0x00FFFFFFu);
  // The outline width is turned from ems into the font's distance field units.
  const float width = hasOutline ? kOutlineEm * Font::SdfUnitsPerEm() : 0.0f;
  for (const auto& q : quads) {
    const RectPx r{q.p0.x, q.p0.y, q.p1.x - q.p0.x, q.p1.y - q.p0.y};
    // The glyph serves as its own clip and whole, so nothing is trimmed. Mode 2 marks text, with
    // the outline width as its parameter.
    AddQuad(r, q.uv0, q.uv1, r, r, c, 2.0f, width, o);
  }
}

// May be called at any time: the values are copied into the frame at EndFrame, so a change made
// while recording applies to the whole frame. Bits above the low four are dropped.
void RenderDevice::SetFilter(Filter filter, float time) {
  mFilter = static_cast<Filter>(static_cast<uint32_t>(filter) & 0xFu);
  mFilterTime = std::isfinite(time) ? time : 0.0f;
}

void RenderDevice::EndFrame() {
  if (!Recording("EndFrame")) return;
  mRecording = false;
  Frame& f = *mFrame;
  // Opaque batches come first so that translucent ones blend over them. Material, family and slot
  // then group similar draws, and the order does not depend on the order of submission.
  std::sort(mUsedBatches.begin(), mUsedBatches.end(), [this](uint32_t a, uint32_t b) {
    const MeshBatch& x = *mBatches[a];
    const MeshBatch& y = *mBatches[b];
    if (x.translucent != y.translucent) return !x.translucent;
    if (x.material != y.material) return x.material < y.material;
    if (x.family != y.family) return x.family < y.family;
    return x.slot < y.slot;
  });
  for (uint32_t b : mUsedBatches)
    if (!mBatches[b]->instances.empty()) f.batches.push_back(mBatches[b].get());
  f.filter = mFilter;
  f.filterTime = mFilterTime;
  // Planned from the frame's contents, so the batch list has to be filled first.
  f.planned = PlanStats(f);
  mStats = mBackend->Render(f, mPictures->atlas(), mFont ? &mFont->atlas() : nullptr);
  // Set after Render, whose result replaces the whole of mStats.
  mStats.submissions = mSubmissions;
}

// --- Results ---

Image RenderDevice::ReadPixels() { return mBackend->ReadPixels(); }

bool RenderDevice::Screenshot(const std::string& path) {
  const Image image = ReadPixels();
  // An empty image, as Null gives, ends here before a file is written.
  return !image.empty() && WritePng(path, image);
}

void RenderDevice::WaitIdle() { mBackend->WaitIdle(); }

}  // namespace eng::gfx
