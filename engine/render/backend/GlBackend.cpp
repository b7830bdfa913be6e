// The GL backend behind both the window and the offscreen device, on a GL 3.3 core or a GLES 3.0
// context alike (one set of calls, see GlApi.h; only the shaders' version line differs). A frame goes:
// scene FBO (multisampled when asked) <- meshes, shadows, translucent meshes, particles;
// resolve; optional weather filter into a second target; UI on top; blit to the window.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/render/backend/Backend.h"
#include "engine/render/backend/GlApi.h"
#include "engine/render/backend/GlContext.h"
#include "engine/render/backend/GlShaders.h"

namespace eng::gfx {

namespace {

// One slot of the mesh table, in one of two forms. An ordinary mesh owns a vertex array and two
// buffers. A shared shape owns no GL objects and leaves those ids at 0. An ordinary slot with vao
// 0 is empty, which DrawInstanced takes as nothing to draw.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  // A shared shape: its first vertex in the shape table, and its indices (into its own vertices),
  // from which each frame's list for the shared draws is made.
  bool shared = false;
  // Counted in vertices, while the table stores two texels for each vertex.
  uint32_t base = 0;
  uint32_t vertexCount = 0;
  std::vector<uint32_t> indices;
};

// Where a group of batches lies in this frame's lists: a range of the shared index list, or the
// instance buffer's offset of an instanced batch.
struct GroupRange {
  // Half-open range into the frame's batches: end is one past the last batch of the group.
  size_t begin = 0, end = 0;  // batches
  size_t first = 0;           // shared: first index; instanced: byte offset of its instances
  uint32_t count = 0;         // shared: indices
  // Smallest and largest value among the group's indices, passed to glDrawRangeElements. The call
  // requires the indices to lie inside this range, so it may be too wide but not too narrow.
  uint32_t lowest = 0, highest = 0;
};

// A colour target; `texture` is sampled by later passes, multisampled targets use renderbuffers.
struct Target {
  // Colour lives either in texture or in the renderbuffer colour, not in both. Ids left at 0 mark
  // what a target does not have, and FreeTarget skips them.
  GLuint fbo = 0, texture = 0, colour = 0, depth = 0;
};

// A location of -1 means the linked program has no such uniform. That lets programs with different
// uniforms share this one struct.
struct Program {
  GLuint id = 0;
  GLint viewProjection = -1, view = -1, lightDirection = -1, lightColour = -1, ambient = -1, fogColour = -1,
        fog = -1, screen = -1, time = -1, resolution = -1;
};

// With a buffer bound, GL reads the pointer argument of its attribute and element calls as a byte
// offset into that buffer. This makes the cast in one place.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Triangles per piece of a frame on a software renderer: a 500-unit battle goes in about eighteen.
// Larger pieces were no faster with four raster threads and let a loaded machine's peak RSS near
// the 150 MB budget.
constexpr int kSoftwareFlushTriangles = 12000;

// Texture units of the shared shapes' tables (the interface uses 0 and 1).
constexpr int kShapeUnit = 2, kPartUnit = 3;

// Renderers that rasterise on the CPU, by the names their drivers report.
bool IsSoftwareRenderer(const char* renderer) {
  // A missing name counts as a GPU, so the software defaults are not applied.
  if (!renderer) return false;
  std::string name(renderer);
  // The words below are lower case, so the name is lowered first. The parameter is unsigned char
  // because tolower is undefined for negative values, which a plain char can hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "lavapipe"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

// Owns the context and the GL objects made in it. Init has to succeed before the other GL methods
// are used, and each public method that issues GL calls first makes the context current. Within
// Render, UploadInstances splits the batches into mGroups, UploadShared completes the shared
// groups, and DrawGroup reads both results. The GL state is tracked by convention: texture unit 0
// is left active between methods, and the last finished framebuffer is remembered in mFinal for
// ReadPixels.
class GlBackend final : public Backend {
 public:
  GlBackend(std::unique_ptr<GlContext> context, BackendKind kind)
      : mContext(std::move(context)), mKind(kind) {}

  // The GL names are deleted here while mContext still exists, since members are destroyed after
  // the destructor body. Names still at 0 can go into the array deletes because GL ignores them;
  // programs are tested one by one because each has its own call.
  ~GlBackend() override {
    if (!gl.Finish || !mContext->MakeCurrent()) return;  // never got as far as loading GL
    for (auto& m : mMeshes) FreeMesh(m);
    for (Program* p : AllPrograms())
      if (p->id) gl.DeleteProgram(p->id);
    for (auto& p : mFilters)
      if (p.id) gl.DeleteProgram(p.id);
    FreeTargets();
    for (auto& p : mSharedPrograms)
      if (p.id) gl.DeleteProgram(p.id);
    const GLuint buffers[] = {mInstanceVbo, mCornerVbo, mUiVbo, mUiEbo, mSharedEbo};
    gl.DeleteBuffers(5, buffers);
    const GLuint arrays[] = {mShadowVao, mParticleVao, mUiVao, mEmptyVao, mSharedVao};
    gl.DeleteVertexArrays(5, arrays);
    const GLuint textures[] = {mPictureTexture, mGlyphTexture, mShapeTexture, mPartTexture};
    gl.DeleteTextures(4, textures);
  }

  // Returns false with error filled at the first step that fails. What was created up to then
  // stays in the members for the destructor to free.
  bool Init(const DeviceConfig& config, std::string& error) {
    std::string missing;
    if (!gl.Load(mContext->loader(), missing)) {
      error = "GL function " + missing + " missing";
      return false;
    }
    GLint major = 0, minor = 0;
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    const bool es = mContext->IsEs();
    // Packs the version into one number for the comparison: 3.3 becomes 33 and 3.0 becomes 30.
    // This works while the minor number has one digit.
    if (major * 10 + minor < (es ? 30 : 33)) {
      error = std::string(es ? "GLES 3.0" : "GL 3.3") + " needed, have " + std::to_string(major) + "." +
              std::to_string(minor);
      return false;
    }
    GLint maxSamples = 0;
    gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    mSoftware = IsSoftwareRenderer(reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)));
    // On a CPU rasteriser every sample is paid for in full: four samples cost a 500-unit battle
    // its frame rate, so edges stay aliased there unless asked for.
    const int asked = mSoftware && !config.msaaOnSoftware ? 0 : config.msaaSamples;
    // Together with the next line this leaves either 0 or at least 2. Asking for 4 with a limit of
    // 8 gives 4; asking for 1 gives 0; asking for 4 with a limit of 1 gives 1 here and 0 after the
    // next line. The rest of the class can then treat any non-zero value as multisampled.
    mSamples = asked > 1 ? std::min(asked, static_cast<int>(maxSamples)) : 0;
    if (mSamples < 2) mSamples = 0;
    mFlushTriangles = config.flushTriangles;
    // A negative setting means choose by renderer, while an explicit 0 turns the extra flushes off
    // even on a software one.
    if (mFlushTriangles < 0) mFlushTriangles = mSoftware ? kSoftwareFlushTriangles : 0;

    for (int m = 0; m < kMaterialKindCount; ++m) {
      const std::string fragment = shaders::MeshFragment(static_cast<MaterialKind>(m));
      // Each material has one fragment shader linked with two vertex shaders: one for instanced
      // meshes and one for the shared shape table.
      if (!Build(mMeshPrograms[m], shaders::MeshVertex(false), fragment, error) ||
          !Build(mSharedPrograms[m], shaders::MeshVertex(true), fragment, error))
        return false;
      // glUniform writes to the program in use, so it has to be bound first. Sampler units are
      // stored in the program and stay valid, so setting them once is enough.
      gl.UseProgram(mSharedPrograms[m].id);
      gl.Uniform1i(gl.GetUniformLocation(mSharedPrograms[m].id, "uShapes"), kShapeUnit);
      gl.Uniform1i(gl.GetUniformLocation(mSharedPrograms[m].id, "uParts"), kPartUnit);
    }
    if (!Build(mShadowProgram, shaders::ShadowVertex(), shaders::ShadowFragment(), error) ||
        !Build(mParticleProgram, shaders::ParticleVertex(), shaders::ParticleFragment(), error) ||
        !Build(mUiProgram, shaders::UiVertex(), shaders::UiFragment(), error))
      return false;
    gl.UseProgram(mUiProgram.id);
    gl.Uniform1i(gl.GetUniformLocation(mUiProgram.id, "uPictures"), 0);
    gl.Uniform1i(gl.GetUniformLocation(mUiProgram.id, "uGlyphs"), 1);
    // Filters are built on first use (fifteen programs cost a start-up on a software rasteriser);
    // the tests build every one.

    gl.GenBuffers(1, &mInstanceVbo);
    CreateQuadArrays();
    CreateUiArrays();
    // A core profile refuses to draw without a vertex array bound. The filter triangle has no
    // attributes, so it gets this empty one.
    gl.GenVertexArrays(1, &mEmptyVao);
    gl.GenVertexArrays(1, &mSharedVao);
    gl.GenBuffers(1, &mSharedEbo);
    // The element buffer binding is part of the vertex array. Binding it here once lets
    // UploadShared and DrawGroup reach mSharedEbo just by binding mSharedVao. The array is unbound
    // again so that later element buffer binds cannot change it.
    gl.BindVertexArray(mSharedVao);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mSharedEbo);
    gl.BindVertexArray(0);
    GLint maxTexture = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // Rows of the part table are limited by the texture size and by 2048, with a floor of 1.
    // UploadShared multiplies this by the parts per row to get the most parts one frame can hold.
    mPartRowsMax = std::max(1, std::min(static_cast<int>(maxTexture), 2048));
    // One row of 2048 texels for 1024 vertices: vertex v has its position at texel 2v and its
    // normal at 2v + 1.
    mShapeTexture = CreateTableTexture(2 * static_cast<int>(kSharedShapeVertices), 1);
    // Storage is fixed at 1024 by 1024 here and later just written into by Upload, so the atlases
    // must not be larger than that.
    mPictureTexture = CreateTexture(GL_RGBA8, GL_RGBA, 1024, 1024);
    mGlyphTexture = CreateTexture(GL_R8, GL_RED, 1024, 1024);
    // GL holds an error until it is read, so one check here covers the setup calls above.
    if (const GLenum e = gl.GetError(); e != GL_NO_ERROR) {
      error = "GL error " + std::to_string(e) + " while setting up";
      return false;
    }
    spdlog::info("render: {} on {} ({}), {}x MSAA", mContext->Describe(),
                 reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)),
                 reinterpret_cast<const char*>(gl.GetString(GL_VERSION)), mSamples);
    return true;
  }

  BackendKind kind() const override { return mKind; }
  int MsaaSamples() const override { return mSamples; }
  bool SoftwareRenderer() const override { return mSoftware; }
  void SetTitle(const std::string& title) override { mContext->SetTitle(title); }

  // Replaces what the slot held. An ordinary mesh goes to the GPU at once. A shared one is
  // appended to the CPU copy of the shape table and reaches the GPU in the next UploadShared, so
  // uploading many shapes costs one texture update.
  void UploadMesh(uint32_t slot, const MeshData& mesh, bool shared) override {
    if (!mContext->MakeCurrent()) return;
    // Growing can move the elements, so it has to happen before the reference below is taken.
    if (slot >= mMeshes.size()) mMeshes.resize(slot + 1);
    GpuMesh& m = mMeshes[slot];
    FreeMesh(m);
    if (shared) {
      m.shared = true;
      // Two entries per vertex: if a 24-vertex shape is already in, mShapes has 48 entries and
      // this shape starts at vertex 24.
      m.base = static_cast<uint32_t>(mShapes.size() / 2);
      m.vertexCount = static_cast<uint32_t>(mesh.vertices.size());
      m.indices = mesh.indices;
      m.indexCount = static_cast<GLsizei>(mesh.indices.size());
      for (const Vertex& v : mesh.vertices) {
        // w is 1 for the position and 0 for the normal, the usual form in which a translation
        // moves points but not directions.
        mShapes.emplace_back(v.position, 1.0f);
        mShapes.emplace_back(v.normal, 0.0f);
      }
      mShapesDirty = true;
      return;
    }
    gl.GenVertexArrays(1, &m.vao);
    gl.GenBuffers(1, &m.vbo);
    gl.GenBuffers(1, &m.ebo);
    gl.BindVertexArray(m.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                  mesh.vertices.data(), GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(shaders::kPosition);
    gl.VertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                           Offset(offsetof(Vertex, position)));
    gl.EnableVertexAttribArray(shaders::kNormal);
    gl.VertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                           Offset(offsetof(Vertex, normal)));
    // The divisor of 1 makes these advance once per instance instead of once per vertex. The loop
    // enables five locations in a row, while DrawInstanced points the colour through kColour, so
    // kColour has to be kModel0 + 4.
    for (unsigned i = 0; i < 5; ++i) {  // model matrix columns + colour, pointed per batch
      gl.EnableVertexAttribArray(shaders::kModel0 + i);
      gl.VertexAttribDivisor(shaders::kModel0 + i, 1);
    }
    // This binding is recorded in the vertex array, so it has to be made while m.vao is bound and
    // must still stand when the array is unbound.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                  mesh.indices.data(), GL_STATIC_DRAW);
    gl.BindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(mesh.indices.size());
  }

  // The slot stays in the table, empty, and the other slot numbers remain valid. A slot beyond the
  // table is ignored.
  void ReleaseMesh(uint32_t slot) override {
    if (slot < mMeshes.size() && mContext->MakeCurrent()) FreeMesh(mMeshes[slot]);
  }

  glm::ivec2 FrameSize(glm::ivec2 requested) override { return mContext->FrameSize(requested); }

  // Draws one frame and returns counts of the draws issued. If the context cannot be made current
  // or the targets cannot be created, nothing is drawn, the counts are zero and the window is not
  // presented.
  RenderStats Render(const Frame& frame, Atlas& pictures, Atlas* glyphs) override {
    mCounted = {};
    mSinceFlush = 0;
    if (!mContext->MakeCurrent()) return mCounted;
    if (!EnsureTargets(frame.size)) return mCounted;
    Upload(mPictureTexture, pictures, GL_RGBA);
    if (glyphs) Upload(mGlyphTexture, *glyphs, GL_RED);
    // Has to come before UploadShared, which walks the groups built here and fills in their index
    // ranges.
    UploadInstances(frame);
    UploadShared(frame);

    const FrameParams& p = frame.params;
    gl.BindFramebuffer(GL_FRAMEBUFFER, mScene.fbo);
    gl.Viewport(0, 0, mSize.x, mSize.y);
    // glClear respects the depth mask, so depth writes must be on or the old depth values would
    // survive the clear.
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(p.clearColour.r, p.clearColour.g, p.clearColour.b, p.clearColour.a);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW);  // left-handed view: outward faces wind clockwise on screen
    gl.Disable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up. Drawing alpha 0.5 over an opaque 1 gives
    // 0.5 + 1 × 0.5 = 1; with the colour factors it would be 0.25 + 0.5 = 0.75 and the image would
    // turn partly transparent.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Programs keep their uniform values between frames, but the camera and light may have
    // changed, so each program has to receive them again on its first use.
    mUniformsSet = {};

    size_t g = 0;
    // Opaque batches come first and a group never mixes passes, so testing a group's first batch
    // is enough. g is kept for the second loop, which carries on at the first translucent group.
    for (; g < mGroups.size() && !frame.batches[mGroups[g].begin]->translucent; ++g) DrawGroup(frame, g);
    gl.Enable(GL_BLEND);
    // From here on things are still hidden by opaque geometry but do not hide each other. Shadows
    // come first so that they lie on the opaque scene and under the translucent meshes and
    // particles.
    gl.DepthMask(GL_FALSE);
    DrawShadows(frame);
    for (; g < mGroups.size(); ++g) DrawGroup(frame, g);
    DrawParticles(frame);
    gl.DepthMask(GL_TRUE);
    // Without multisampling or a filter, the UI is drawn straight into mScene, which has a depth
    // buffer. Left on, the test would let the scene hide parts of the UI.
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);

    // Follows the target that holds the newest image. With neither multisampling nor a filter it
    // stays mScene; otherwise it moves to mResolved, to mPost, or through both.
    const Target* done = &mScene;
    // A multisampled scene lives in renderbuffers and has no texture to sample, so it is resolved
    // before a filter or the UI needs it.
    if (mSamples) {
      Blit(mScene.fbo, mResolved.fbo);
      done = &mResolved;
    }
    if (frame.filter != Filter::None) {
      DrawFilter(frame, done->texture);
      done = &mPost;
    }
    DrawUi(frame, done->fbo);
    // Set after the UI is drawn, so ReadPixels returns the picture with its UI, and does so
    // without a window too.
    mFinal = done->fbo;
    if (mContext->HasWindow()) {
      // Framebuffer 0 is the window's own.
      Blit(mFinal, 0);
      mContext->Present();
    }
    // Logged once per backend, so an error that repeats each frame does not flood the log.
    // EnsureTargets shares the same flag.
    if (const GLenum e = gl.GetError(); e != GL_NO_ERROR && !mWarnedError) {
      mWarnedError = true;
      spdlog::warn("render: GL error 0x{:04x} in a frame", e);
    }
    return mCounted;
  }

  // Returns the last finished frame as RGBA with the top row first, or an empty image when there
  // is none, such as before the first Render or after the targets were freed.
  Image ReadPixels() override {
    Image img;
    if (!mFinal || !mContext->MakeCurrent()) return img;
    img.width = mSize.x;
    img.height = mSize.y;
    img.rgba.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, mFinal);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL rows run bottom-up.
    const size_t row = static_cast<size_t>(img.width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and then 1 and 3 change
    // places; the middle row stays where it is.
    for (int y = 0; y < img.height / 2; ++y) {
      uint8_t* a = &img.rgba[static_cast<size_t>(y) * row];
      uint8_t* c = &img.rgba[static_cast<size_t>(img.height - 1 - y) * row];
      std::memcpy(tmp.data(), a, row);
      std::memcpy(a, c, row);
      std::memcpy(c, tmp.data(), row);
    }
    return img;
  }

  void WaitIdle() override {
    if (mContext->MakeCurrent()) gl.Finish();
  }

 private:
  // Names the mesh programs by index, so a change to the number of material kinds has to be made
  // here as well.
  std::array<Program*, 6> AllPrograms() {  // the shared-shape programs are freed on their own
    return {&mMeshPrograms[0], &mMeshPrograms[1], &mMeshPrograms[2],
            &mShadowProgram,   &mParticleProgram, &mUiProgram};
  }

  // Returns the shader, or 0 with the driver's log in error. The caller owns the result. The
  // adapted source is kept in a local because text points into it until glShaderSource has copied
  // it.
  GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    const GLuint s = gl.CreateShader(type);
    const std::string forApi = shaders::ForApi(source, mContext->IsEs());
    const char* text = forApi.c_str();
    gl.ShaderSource(s, 1, &text, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
      error = std::string("shader does not compile: ") + log;
      gl.DeleteShader(s);
      return 0;
    }
    return s;
  }

  // On any failure p.id is 0 or left as it was, and no shader is leaked. DrawFilter relies on the
  // 0 to tell that a filter cannot be used.
  bool Build(Program& p, const std::string& vs, const std::string& fs, std::string& error) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
      gl.DeleteShader(v);
      return false;
    }
    p.id = gl.CreateProgram();
    gl.AttachShader(p.id, v);
    gl.AttachShader(p.id, f);
    gl.LinkProgram(p.id);
    // An attached shader is just marked for deletion and goes away with the program, so both can
    // be given up here whether or not the link worked.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
      error = std::string("shaders do not link: ") + log;
      gl.DeleteProgram(p.id);
      p.id = 0;
      return false;
    }
    auto at = [&](const char* name) { return gl.GetUniformLocation(p.id, name); };
    p.viewProjection = at("uViewProjection");
    p.view = at("uView");
    p.lightDirection = at("uLightDirection");
    p.lightColour = at("uLightColour");
    p.ambient = at("uAmbient");
    p.fogColour = at("uFogColour");
    p.fog = at("uFog");
    p.screen = at("uScreen");
    p.time = at("uTime");
    p.resolution = at("uResolution");
    return true;
  }

  bool BuildFilter(Filter f, std::string& error) {
    Program& p = mFilters[static_cast<uint32_t>(f)];
    if (!Build(p, shaders::FilterVertex(), shaders::FilterFragment(f), error)) return false;
    // The scene is read from texture unit 0, where DrawFilter binds it.
    gl.UseProgram(p.id);
    gl.Uniform1i(gl.GetUniformLocation(p.id, "uScene"), 0);
    return true;
  }

  // Per-frame camera, light and fog values, set once per program per frame.
  void UseWorldProgram(const Program& p, int index, const FrameParams& f) {
    // The program is bound before the early return, since another one may have been in use since
    // its uniforms were set. Index is its place in mUniformsSet: meshes by material from 0,
    // shadows 3, particles 4, shared shapes by material from 5. Two programs with the same index
    // would leave one with stale values.
    gl.UseProgram(p.id);
    if (mUniformsSet[static_cast<size_t>(index)]) return;
    mUniformsSet[static_cast<size_t>(index)] = true;
    // The view is applied first, then the projection. glm stores columns one after another, as GL
    // expects, so the uploads need no transpose.
    const glm::mat4 vp = f.projection * f.view;
    gl.UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &vp[0][0]);
    gl.UniformMatrix4fv(p.view, 1, GL_FALSE, &f.view[0][0]);
    if (p.lightDirection >= 0)
      gl.Uniform3f(p.lightDirection, f.lightDirection.x, f.lightDirection.y, f.lightDirection.z);
    if (p.lightColour >= 0) gl.Uniform3f(p.lightColour, f.lightColour.r, f.lightColour.g, f.lightColour.b);
    if (p.ambient >= 0) gl.Uniform3f(p.ambient, f.ambient.r, f.ambient.g, f.ambient.b);
    if (p.fogColour >= 0) gl.Uniform3f(p.fogColour, f.fogColour.r, f.fogColour.g, f.fogColour.b);
    // Sends the start and the reciprocal of the length. For fog from 50 to 150 the scale is 1 /
    // 100 = 0.01, which puts a distance of 100 at (100 - 50) × 0.01 = 0.5. An end at or before the
    // start gives scale 0 instead of a division by zero.
    const bool fog = f.fogEnd > f.fogStart;
    if (p.fog >= 0) gl.Uniform2f(p.fog, f.fogStart, fog ? 1.0f / (f.fogEnd - f.fogStart) : 0.0f);
  }

  // Shared shapes stay in the table (they are built-ins, released only with the backend).
  void FreeMesh(GpuMesh& m) {
    if (m.shared) return;
    if (m.vao) gl.DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl.DeleteBuffers(1, &m.vbo);
    if (m.ebo) gl.DeleteBuffers(1, &m.ebo);
    // Clearing the ids makes a second call harmless and marks the slot as empty for DrawInstanced.
    m = {};
  }

  // Byte textures are filtered; float tables are read by index (texelFetch) and left unfiltered,
  // which GLES needs to call them complete.
  GLuint CreateTexture(GLint internal, GLenum format, int w, int h, GLenum type = GL_UNSIGNED_BYTE) {
    const GLint filter = type == GL_FLOAT ? GL_NEAREST : GL_LINEAR;
    GLuint t = 0;
    gl.GenTextures(1, &t);
    // Binds on whichever unit is active, so callers must have unit 0 active or they would replace
    // a table bound on another unit.
    gl.BindTexture(GL_TEXTURE_2D, t);
    gl.TexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
    // The default minifying filter expects mipmaps. Just level 0 is given here, so without this
    // the texture would be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
  }
  GLuint CreateTableTexture(int w, int h) { return CreateTexture(GL_RGBA32F, GL_RGBA, w, h, GL_FLOAT); }

  // Sends just the rows the atlas reports as changed, at full width. bottom is exclusive: a range
  // of 10 to 14 writes four rows starting at row 10.
  void Upload(GLuint texture, Atlas& atlas, GLenum format) {
    int top = 0, bottom = 0;
    if (!atlas.TakeDirty(top, bottom)) return;
    gl.BindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed. A one-channel atlas can have a width that is not a multiple of 4,
    // and the default alignment of 4 would then skew the image.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t row = static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.channels());
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, top, atlas.width(), bottom - top, format, GL_UNSIGNED_BYTE,
                     atlas.data() + static_cast<size_t>(top) * row);
  }

  // --- Render targets ---

  void FreeTarget(Target& t) {
    if (t.fbo) gl.DeleteFramebuffers(1, &t.fbo);
    if (t.texture) gl.DeleteTextures(1, &t.texture);
    if (t.colour) gl.DeleteRenderbuffers(1, &t.colour);
    if (t.depth) gl.DeleteRenderbuffers(1, &t.depth);
    t = {};
  }

  void FreeTargets() {
    FreeTarget(mScene);
    FreeTarget(mResolved);
    FreeTarget(mPost);
    mFinal = 0;
  }

  // Takes its size from mSize, so EnsureTargets sets that before making targets. Zero samples
  // means ordinary storage.
  GLuint Renderbuffer(GLenum format, int samples) {
    GLuint rb = 0;
    gl.GenRenderbuffers(1, &rb);
    gl.BindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples)
      gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, mSize.x, mSize.y);
    else
      gl.RenderbufferStorage(GL_RENDERBUFFER, format, mSize.x, mSize.y);
    return rb;
  }

  // Colour and depth get the same sample count, which a framebuffer needs to be complete. On
  // failure the target may be half made; the caller frees it.
  bool MakeTarget(Target& t, bool multisampled, bool depth) {
    gl.GenFramebuffers(1, &t.fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (multisampled) {
      t.colour = Renderbuffer(GL_RGBA8, mSamples);
      gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colour);
    } else {
      t.texture = CreateTexture(GL_RGBA8, GL_RGBA, mSize.x, mSize.y);
      gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    }
    if (depth) {
      t.depth = Renderbuffer(GL_DEPTH_COMPONENT24, multisampled ? mSamples : 0);
      gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  bool EnsureTargets(glm::ivec2 size) {
    // After a failure mSize already holds the new size but mScene.fbo is 0, so testing both makes
    // the next frame try again.
    if (size == mSize && mScene.fbo) return true;
    FreeTargets();
    mSize = size;
    bool ok = MakeTarget(mScene, mSamples != 0, true) && MakeTarget(mPost, false, false);
    if (ok && mSamples) ok = MakeTarget(mResolved, false, false);
    if (!ok && !mWarnedError) {
      mWarnedError = true;
      spdlog::warn("render: cannot make {}x{} framebuffers", size.x, size.y);
    }
    if (!ok) FreeTargets();
    return ok;
  }

  // Copies colour at equal size. If the source is multisampled, this same call resolves it, and
  // GLES then demands identical rectangles.
  void Blit(GLuint from, GLuint to) {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl.BlitFramebuffer(0, 0, mSize.x, mSize.y, 0, 0, mSize.x, mSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  // --- Instances ---

  void UploadInstances(const Frame& frame) {
    mGroups.clear();
    // There is no increment: b jumps to the end of each group, so each batch lands in exactly one.
    for (size_t b = 0; b < frame.batches.size();) {
      const size_t end = DrawGroupEnd(frame, b);
      mGroups.push_back({b, end});
      b = end;
    }
    // The total is computed first so the buffer can be sized once. It holds the instanced batches
    // in draw order, then the shadows, then the particles; shared batches go to the part table
    // instead.
    size_t bytes =
        frame.shadows.size() * sizeof(ShadowInstance) + frame.particles.size() * sizeof(ParticleInstance);
    for (const MeshBatch* b : frame.batches)
      if (!b->shared) bytes += b->instances.size() * sizeof(MeshInstance);
    if (bytes == 0) return;
    gl.BindBuffer(GL_ARRAY_BUFFER, mInstanceVbo);
    // At least doubles, so slowly rising counts do not resize each frame: from 1000 bytes a need
    // of 1200 gives 2000, and a need of 5000 gives 5000.
    if (bytes > mInstanceCapacity) mInstanceCapacity = std::max(bytes, mInstanceCapacity * 2);
    // Null data asks for fresh storage, so the driver need not wait for the GPU to finish reading
    // the previous frame's instances.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mInstanceCapacity), nullptr, GL_STREAM_DRAW);
    size_t at = 0;
    auto put = [&](const void* data, size_t size) {
      gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(size), data);
      at += size;
    };
    for (GroupRange& g : mGroups) {
      const MeshBatch& b = *frame.batches[g.begin];
      if (b.shared) continue;
      g.first = at;
      put(b.instances.data(), b.instances.size() * sizeof(MeshInstance));
    }
    mShadowOffset = at;
    if (!frame.shadows.empty()) put(frame.shadows.data(), frame.shadows.size() * sizeof(ShadowInstance));
    mParticleOffset = at;
    if (!frame.particles.empty())
      put(frame.particles.data(), frame.particles.size() * sizeof(ParticleInstance));
  }

  void Count(uint32_t triangles, uint32_t instances) {
    mCounted.drawCalls += 1;
    mCounted.triangles += triangles;
    mCounted.instances += instances;
  }

  // The shared shapes' lists for this frame: every part of every shared group in the part
  // table, and each group's indices naming part and vertex. The indices depend only on which
  // meshes the parts use, in order, so a frame laid out like the last one keeps them.
  void UploadShared(const Frame& frame) {
    mParts.clear();
    mLayout.clear();
    uint32_t part = 0;
    size_t indices = 0;
    const auto partsMax = static_cast<uint32_t>(mPartRowsMax) * static_cast<uint32_t>(shaders::kPartsPerRow);
    for (GroupRange& g : mGroups) {
      if (!frame.batches[g.begin]->shared) continue;
      g.first = indices;
      // Starts at the largest value, and highest at 0, so the first run of parts replaces both.
      g.lowest = ~0u;
      g.highest = 0;
      for (size_t i = g.begin; i < g.end; ++i) {
        const MeshBatch& b = *frame.batches[i];
        const GpuMesh& m = mMeshes[b.slot];
        auto n = static_cast<uint32_t>(b.instances.size());
        // Cuts the batch to what still fits. With room for 4096 parts, 4000 used and 200 wanted,
        // 96 are kept; later batches then get n = 0.
        if (part + n > partsMax) {
          if (!mWarnedParts)
            spdlog::warn("render: more than {} parts in a frame; the rest not drawn", partsMax);
          mWarnedParts = true;
          n = partsMax - part;
        }
        // An empty run has to be skipped, because part + n - 1 below would name the part before
        // it, or wrap around when part is 0.
        if (n == 0) continue;
        mLayout.push_back(b.slot);
        mLayout.push_back(n);
        for (uint32_t k = 0; k < n; ++k) {
          const MeshInstance& inst = b.instances[k];
          // glm indexes by column and then row, so this gathers row r of the matrix. The fourth
          // row of an affine matrix is always 0, 0, 0, 1 and is left out. Three rows and the
          // colour make four texels, which kPartTexels has to match.
          for (int r = 0; r < 3; ++r)
            mParts.emplace_back(inst.model[0][r], inst.model[1][r], inst.model[2][r], inst.model[3][r]);
          mParts.push_back(inst.colour);
        }
        // An index carries the part number above the low 10 bits and the table vertex within them.
        // Parts 3 to 5 of a 36-vertex shape at base 24 give a lowest of 3 × 1024 + 24 = 3096 and a
        // highest of 5 × 1024 + 59 = 5179.
        g.lowest = std::min(g.lowest, (part << kSharedShapeBits) | m.base);
        g.highest = std::max(g.highest, ((part + n - 1) << kSharedShapeBits) | (m.base + m.vertexCount - 1));
        part += n;
        indices += static_cast<size_t>(n) * m.indices.size();
      }
      // Stays 0 when none of the group's parts fitted, and DrawGroup then skips it.
      g.count = static_cast<uint32_t>(indices - g.first);
    }
    if (mShapesDirty) {
      mShapesDirty = false;
      gl.BindTexture(GL_TEXTURE_2D, mShapeTexture);
      gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(mShapes.size()), 1, GL_RGBA, GL_FLOAT,
                       mShapes.data());
    }
    // The index buffer and mLastLayout are both left alone, so they still agree and a later frame
    // with that layout can reuse them.
    if (part == 0) return;
    // A new texture each frame, like the instance buffer: the last frame may still be drawing
    // from the old one.
    const int rows = static_cast<int>((part + shaders::kPartsPerRow - 1) / shaders::kPartsPerRow);
    // The upload below reads whole rows, so the last row is padded with zeros; without it GL would
    // read past the end of the vector.
    mParts.resize(static_cast<size_t>(rows) * shaders::kPartsPerRow * shaders::kPartTexels, glm::vec4(0));
    // Creation is for the id and the sampling settings. The storage is replaced straight away by
    // the call below.
    if (!mPartTexture) mPartTexture = CreateTableTexture(shaders::kPartsPerRow * shaders::kPartTexels, rows);
    gl.BindTexture(GL_TEXTURE_2D, mPartTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, shaders::kPartsPerRow * shaders::kPartTexels, rows, 0,
                  GL_RGBA, GL_FLOAT, mParts.data());
    // The tables stay bound on their own units for the whole frame. Unit 0 is made active again
    // because other methods bind textures without choosing a unit.
    gl.ActiveTexture(GL_TEXTURE0 + kShapeUnit);
    gl.BindTexture(GL_TEXTURE_2D, mShapeTexture);
    gl.ActiveTexture(GL_TEXTURE0 + kPartUnit);
    gl.BindTexture(GL_TEXTURE_2D, mPartTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    // Equal slots and counts in equal order mean equal part numbers and therefore equal indices.
    // Moving units changes just the part table, so a steady scene skips the rebuild.
    if (mLayout == mLastLayout) return;
    mLastLayout.swap(mLayout);
    // Makes mSharedEbo the element buffer that the calls below act on.
    gl.BindVertexArray(mSharedVao);
    const auto bytes = static_cast<GLsizeiptr>(indices * sizeof(uint32_t));
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    auto* out = static_cast<uint32_t*>(gl.MapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, bytes,
                                                         GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
    std::vector<uint32_t> fallback;
    // If the driver cannot map the buffer, the indices are built in memory and copied in
    // afterwards.
    if (!out) {
      fallback.resize(indices);
      out = fallback.data();
    }
    // Counts parts across all runs in the same order as the loop above, so the numbers match the
    // rows written to the part table.
    uint32_t at = 0;
    for (size_t l = 0; l < mLastLayout.size(); l += 2) {
      const GpuMesh& m = mMeshes[mLastLayout[l]];
      for (uint32_t k = 0; k < mLastLayout[l + 1]; ++k, ++at) {
        // For part 3, base 24 and index 5 this gives 3072 + 24 + 5 = 3101; 3101 >> 10 is 3 and the
        // low ten bits are 29. Base plus index has to stay below 1024, or it would carry into the
        // part number.
        const uint32_t first = (at << kSharedShapeBits) | m.base;
        for (uint32_t index : m.indices) *out++ = first + index;
      }
    }
    if (fallback.empty())
      gl.UnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    else
      gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, fallback.data());
    gl.BindVertexArray(0);
  }

  // Issues one draw for the group and counts it. A group with nothing to draw returns early and is
  // not counted.
  void DrawGroup(const Frame& frame, size_t index) {
    const GroupRange& g = mGroups[index];
    const MeshBatch& b = *frame.batches[g.begin];
    const int mat = static_cast<int>(b.material);
    uint32_t triangles = 0, instances = 0;
    if (b.shared) {
      if (g.count == 0) return;
      UseWorldProgram(mSharedPrograms[mat], 5 + mat, frame.params);
      gl.BindVertexArray(mSharedVao);
      // One call covers different levels and many units because each index names its own part and
      // vertex.
      gl.DrawRangeElements(GL_TRIANGLES, g.lowest, g.highest, static_cast<GLsizei>(g.count), GL_UNSIGNED_INT,
                           Offset(g.first * sizeof(uint32_t)));
      for (size_t i = g.begin; i < g.end; ++i) {
        const auto n = static_cast<uint32_t>(frame.batches[i]->instances.size());
        instances += n;
        triangles += n * frame.batches[i]->trianglesPerInstance;
      }
    } else {
      if (!DrawInstanced(frame, b, g.first)) return;
      instances = static_cast<uint32_t>(b.instances.size());
      triangles = static_cast<uint32_t>(mMeshes[b.slot].indexCount / 3) * instances;
    }
    Count(triangles, instances);
    mSinceFlush += triangles;
    // Hands the work over in pieces. With a limit of 12000 and draws of 5000 triangles, the flush
    // comes after the third, at 15000, and counting restarts at 0. Draws are not split.
    if (mFlushTriangles > 0 && mSinceFlush >= static_cast<uint32_t>(mFlushTriangles)) {
      gl.Flush();
      mSinceFlush = 0;
    }
  }

  // Returns false without drawing if the slot is out of range or empty, as after ReleaseMesh. base
  // is the byte offset of the batch in mInstanceVbo.
  bool DrawInstanced(const Frame& frame, const MeshBatch& b, size_t base) {
    if (b.slot >= mMeshes.size() || !mMeshes[b.slot].vao) return false;
    const int mat = static_cast<int>(b.material);
    UseWorldProgram(mMeshPrograms[mat], mat, frame.params);
    const GpuMesh& m = mMeshes[b.slot];
    gl.BindVertexArray(m.vao);
    // glVertexAttribPointer records the buffer bound at that moment, so this must come first. GLES
    // 3.0 has no base instance, so the attributes are pointed anew for each batch. For a batch at
    // byte 800, matrix column 2 starts at 800 + 2 × 16 = 832.
    gl.BindBuffer(GL_ARRAY_BUFFER, mInstanceVbo);
    for (unsigned i = 0; i < 4; ++i)
      gl.VertexAttribPointer(shaders::kModel0 + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                             Offset(base + offsetof(MeshInstance, model) + i * sizeof(glm::vec4)));
    gl.VertexAttribPointer(shaders::kColour, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                           Offset(base + offsetof(MeshInstance, colour)));
    const auto n = static_cast<GLsizei>(b.instances.size());
    gl.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, n);
    return true;
  }

  // Points consecutive vec4 attributes at this frame's part of the instance buffer. vec4Count has
  // to match what CreateQuadArrays enabled for that vertex array.
  void PointInstances(GLuint vao, size_t base, size_t stride, int vec4Count) {
    gl.BindVertexArray(vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, mInstanceVbo);
    for (int i = 0; i < vec4Count; ++i)
      gl.VertexAttribPointer(shaders::kInstance0 + static_cast<unsigned>(i), 4, GL_FLOAT, GL_FALSE,
                             static_cast<GLsizei>(stride),
                             Offset(base + static_cast<size_t>(i) * sizeof(glm::vec4)));
  }

  void DrawShadows(const Frame& frame) {
    if (frame.shadows.empty()) return;
    UseWorldProgram(mShadowProgram, 3, frame.params);
    gl.Disable(GL_CULL_FACE);
    PointInstances(mShadowVao, mShadowOffset, sizeof(ShadowInstance), 2);
    const auto n = static_cast<GLsizei>(frame.shadows.size());
    // A strip of four corners is two triangles, hence twice n in the count.
    gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
    Count(2 * static_cast<uint32_t>(n), static_cast<uint32_t>(n));
    // Translucent meshes follow and need culling back on. DrawParticles leaves it off because
    // Render disables it right afterwards.
    gl.Enable(GL_CULL_FACE);
  }

  void DrawParticles(const Frame& frame) {
    if (frame.particles.empty()) return;
    UseWorldProgram(mParticleProgram, 4, frame.params);
    gl.Disable(GL_CULL_FACE);
    PointInstances(mParticleVao, mParticleOffset, sizeof(ParticleInstance), 3);
    const auto n = static_cast<GLsizei>(frame.particles.size());
    gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
    Count(2 * static_cast<uint32_t>(n), static_cast<uint32_t>(n));
  }

  void DrawFilter(const Frame& frame, GLuint sceneTexture) {
    // Keeps the index within the 16 entries of mFilters and mFilterFailed.
    const uint32_t mask = static_cast<uint32_t>(frame.filter) & 0xFu;
    const Program& p = mFilters[mask];
    // Builds on first use and remembers a failure, so a broken filter costs one compile attempt
    // and one warning, not one per frame.
    if (!p.id && !mFilterFailed[mask]) {
      std::string error;
      if (!BuildFilter(static_cast<Filter>(mask), error)) {
        mFilterFailed[mask] = true;
        spdlog::warn("render: filter {} unavailable: {}", mask, error);
      }
    }
    if (!p.id) {  // the scene goes through unfiltered
      // Render takes mPost as the result either way, so the scene has to be copied there. With
      // multisampling mScene.texture is 0, the comparison fails and the resolved target is the
      // source.
      Blit(sceneTexture == mScene.texture ? mScene.fbo : mResolved.fbo, mPost.fbo);
      return;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, mPost.fbo);
    // Blending is still on from the translucent pass and would mix the result with old contents of
    // mPost, which is not cleared.
    gl.Disable(GL_BLEND);
    gl.UseProgram(p.id);
    gl.Uniform1f(p.time, frame.filterTime);
    gl.Uniform2f(p.resolution, static_cast<float>(mSize.x), static_cast<float>(mSize.y));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, sceneTexture);
    gl.BindVertexArray(mEmptyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    Count(1, 0);
  }

  void DrawUi(const Frame& frame, GLuint target) {
    if (frame.ui.empty()) return;
    // Four vertices make a quad, so the list length has to be a multiple of 4.
    const size_t quads = frame.ui.size() / 4;
    gl.BindFramebuffer(GL_FRAMEBUFFER, target);
    // DrawFilter may have turned it off.
    gl.Enable(GL_BLEND);
    gl.UseProgram(mUiProgram.id);
    gl.Uniform2f(mUiProgram.screen, static_cast<float>(mSize.x), static_cast<float>(mSize.y));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, mPictureTexture);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, mGlyphTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(mUiVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, mUiVbo);
    const size_t bytes = frame.ui.size() * sizeof(UiVertex);
    if (bytes > mUiCapacity) mUiCapacity = std::max(bytes, mUiCapacity * 2);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mUiCapacity), nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.ui.data());
    // The index pattern is the same for any UI, so it is rebuilt just when a frame has more quads
    // than before. This leaves mUiVao bound for the draw.
    if (quads > mUiQuadIndices) GrowUiIndices(quads);
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    Count(2 * static_cast<uint32_t>(quads), 0);
  }

  // --- Static geometry ---

  void CreateQuadArrays() {
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};  // triangle strip
    gl.GenBuffers(1, &mCornerVbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, mCornerVbo);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    // The counts are the vec4s in ShadowInstance and ParticleInstance. Instance attributes are
    // enabled here but get their pointers in PointInstances, since their offset changes each
    // frame.
    for (auto [vao, count] : {std::pair{&mShadowVao, 2u}, std::pair{&mParticleVao, 3u}}) {
      gl.GenVertexArrays(1, vao);
      gl.BindVertexArray(*vao);
      gl.BindBuffer(GL_ARRAY_BUFFER, mCornerVbo);
      gl.EnableVertexAttribArray(shaders::kCorner);
      gl.VertexAttribPointer(shaders::kCorner, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
      for (unsigned i = 0; i < count; ++i) {
        gl.EnableVertexAttribArray(shaders::kInstance0 + i);
        gl.VertexAttribDivisor(shaders::kInstance0 + i, 1);
      }
    }
    gl.BindVertexArray(0);
  }

  void CreateUiArrays() {
    gl.GenVertexArrays(1, &mUiVao);
    gl.GenBuffers(1, &mUiVbo);
    gl.GenBuffers(1, &mUiEbo);
    gl.BindVertexArray(mUiVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, mUiVbo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    gl.EnableVertexAttribArray(shaders::kUiPosition);
    gl.VertexAttribPointer(shaders::kUiPosition, 2, GL_FLOAT, GL_FALSE, stride,
                           Offset(offsetof(UiVertex, position)));
    gl.EnableVertexAttribArray(shaders::kUiUv);
    gl.VertexAttribPointer(shaders::kUiUv, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
    gl.EnableVertexAttribArray(shaders::kUiColour);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    gl.VertexAttribPointer(shaders::kUiColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           Offset(offsetof(UiVertex, colour)));
    gl.EnableVertexAttribArray(shaders::kUiOutline);
    gl.VertexAttribPointer(shaders::kUiOutline, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           Offset(offsetof(UiVertex, outline)));
    gl.EnableVertexAttribArray(shaders::kUiParams);  // local.xy, mode, param are contiguous
    gl.VertexAttribPointer(shaders::kUiParams, 4, GL_FLOAT, GL_FALSE, stride,
                           Offset(offsetof(UiVertex, local)));
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mUiEbo);
    gl.BindVertexArray(0);
    GrowUiIndices(1024);
  }

  void GrowUiIndices(size_t quads) {
    // Doubling keeps rebuilds rare. The whole list is written again because glBufferData discards
    // the old contents.
    quads = std::max(quads, mUiQuadIndices * 2);
    std::vector<uint32_t> idx(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
      const auto v = static_cast<uint32_t>(q * 4);
      // Corners run around the quad and both triangles share the diagonal from the first to the
      // third. Quad 2 starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
      const uint32_t tri[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
      std::copy(tri, tri + 6, &idx[q * 6]);
    }
    // The element buffer belongs to this vertex array, so binding it selects mUiEbo as the buffer
    // to fill.
    gl.BindVertexArray(mUiVao);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                  GL_STATIC_DRAW);
    mUiQuadIndices = quads;
  }

  GlApi gl;
  std::unique_ptr<GlContext> mContext;
  BackendKind mKind;
  int mSamples = 0;
  bool mSoftware = false;
  int mFlushTriangles = 0;   // 0: the whole frame in one piece
  uint32_t mSinceFlush = 0;  // triangles drawn since the last flush
  glm::ivec2 mSize{0, 0};
  std::vector<GpuMesh> mMeshes;
  std::array<Program, kMaterialKindCount> mMeshPrograms;
  std::array<Program, kMaterialKindCount> mSharedPrograms;
  Program mShadowProgram, mParticleProgram, mUiProgram;
  std::array<Program, 16> mFilters;  // by filter flags
  std::array<bool, 16> mFilterFailed{};
  // One flag per world program, numbered as described in UseWorldProgram; the 5 covers meshes,
  // shadows and particles.
  std::array<bool, 5 + kMaterialKindCount> mUniformsSet{};
  Target mScene, mResolved, mPost;
  GLuint mFinal = 0;  // framebuffer holding the last finished frame
  GLuint mInstanceVbo = 0, mCornerVbo = 0, mUiVbo = 0, mUiEbo = 0;
  GLuint mShadowVao = 0, mParticleVao = 0, mUiVao = 0, mEmptyVao = 0;
  GLuint mPictureTexture = 0, mGlyphTexture = 0;
  // The first two are sizes in bytes, the last a number of quads.
  size_t mInstanceCapacity = 0, mUiCapacity = 0, mUiQuadIndices = 0;
  std::vector<GroupRange> mGroups;  // this frame's draws, in order
  // Shared shapes: the shape table (position, normal per vertex), this frame's parts and indices.
  std::vector<glm::vec4> mShapes, mParts;
  // Mesh slot and part count of each run of parts, this frame and the one the indices were made for.
  std::vector<uint32_t> mLayout, mLastLayout;
  bool mShapesDirty = false, mWarnedParts = false;
  GLuint mShapeTexture = 0, mPartTexture = 0, mSharedVao = 0, mSharedEbo = 0;
  int mPartRowsMax = 1;
  size_t mShadowOffset = 0, mParticleOffset = 0;
  RenderStats mCounted;
  bool mWarnedError = false;
};

}  // namespace

// Returns null with error filled if the context or the backend cannot be set up. The thread count
// has to be in the environment before the context is created.
std::unique_ptr<Backend> CreateGlBackend(const DeviceConfig& config, std::string& error) {
  // Mesa's CPU rasteriser reads its thread count when its first context starts; a count the user
  // set wins. GPU drivers ignore the variable.
  if (config.softwareThreads > 0) {
    // hardware_concurrency may return 0 when it does not know, so at least one core is assumed.
    // Asking for 8 threads on 4 cores gives 4.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = std::min(static_cast<unsigned>(config.softwareThreads), cores);
    // The last argument of 0 leaves a value that is already set untouched.
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
  }
  std::unique_ptr<GlContext> context = config.backend == BackendKind::Window
                                           ? CreateSdlWindowContext(config, error)
                                           : CreateEglContext(config.gles, error);
  if (!context) return nullptr;
  auto backend = std::make_unique<GlBackend>(std::move(context), config.backend);
  if (!backend->Init(config, error)) return nullptr;
  return backend;
}

}  // namespace eng::gfx
