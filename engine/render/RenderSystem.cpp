/*
 * Ties one render device to the engine. Installing picks or creates the device, construction hooks
 * it up to the interface's text measuring and picture sizes, and Render turns the cameras,
 * settings and enabled components into one frame. Frame size flows in a direction set by the
 * backend: a window pushes its size to Screen, while the other backends take theirs from Screen
 * just before BeginFrame. The static hooks capture this object or its device by plain pointer, so
 * the destructor has to clear them before the device goes.
 */
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/log/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/UiPainter.h"
#include "engine/render/WindowInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The generated pictures every device starts with (see Pictures.cpp), by native size.
constexpr std::pair<const char*, float> kGeneratedPictures[] = {
    {"circle", 128}, {"rounded_rect", 96}, {"star", 128}, {"arrow", 128}, {"coin", 128}, {"gradient", 64},
};

// Shake by haptic strength: amplitude in world units and length in seconds.
constexpr float kShakeAmplitude[] = {0.0f, 0.06f, 0.12f, 0.22f};
constexpr float kShakeSeconds[] = {0.0f, 0.12f, 0.18f, 0.28f};

}  // namespace

RenderSystem* RenderSystem::sInstance = nullptr;

RenderSystem* RenderSystem::Install(Engine& engine, gfx::BackendKind kind, glm::ivec2 size) {
  // Checked before the device is created, so a repeated call opens no second window or context;
  // its `kind` and `size` are then ignored.
  if (RenderSystem* s = engine.GetSubsystem<RenderSystem>()) return s;
  gfx::DeviceConfig config;
  config.backend = kind;
  config.width = size.x;
  config.height = size.y;
  std::string why;
  auto device = gfx::RenderDevice::CreateOrNull(config, &why);
  if (!why.empty()) Log::Warn("render: {} unavailable ({}); drawing nothing", gfx::BackendName(kind), why);
  // An empty pointer is fine here: the other overload replaces it with a Null device.
  return Install(engine, std::move(device));
}

RenderSystem* RenderSystem::Install(Engine& engine, std::unique_ptr<gfx::RenderDevice> device) {
  if (RenderSystem* s = engine.GetSubsystem<RenderSystem>()) return s;
  if (!device) {
    gfx::DeviceConfig null;
    null.backend = gfx::BackendKind::Null;
    device = std::move(gfx::RenderDevice::Create(null).device);
  }
  // Read before the move below, which leaves `device` empty.
  const bool window = device->backend() == gfx::BackendKind::Window;
  RenderSystem* system = engine.AddSubsystem(std::make_unique<RenderSystem>(std::move(device)));
  if (window) {
    // The window is the input system's source: pointer, back key, close and resize.
    InputSystem* input = InputSystem::Install(engine);
    system->mWindowInput = std::make_unique<WindowInput>([system](int w, int h) { system->Resize(w, h); });
    input->SetSource(system->mWindowInput.get());
    Haptics::SetImpactListener([system](int strength) { system->Shake(strength); });
  }
  return system;
}

RenderSystem::RenderSystem(std::unique_ptr<gfx::RenderDevice> device) : mDevice(std::move(device)) {
  sInstance = this;
  mPainter = std::make_unique<UiPainter>(*mDevice);
  const gfx::PrimitiveMeshes& p = mDevice->primitives();
  // The order must match the PrimitiveMesh enumerators: DrawScene uses the renderer's enum value
  // as an index into this array.
  mMeshes = {p.box, p.sphere, p.capsule, p.cylinder, p.cone, p.plane};
  for (const auto& [name, side] : kGeneratedPictures) mPictureSizes.emplace(name, Vec2(side));
  SyncScreen();
  gfx::RenderDevice* dev = mDevice.get();
  if (dev->hasFont())
    Text::SetMeasureFunction(
        [dev](std::string_view text, float size) { return dev->MeasureText(text, size); });
  Image::SetPictureSizeLookup([this](std::string_view name) { return PictureSize(name); });
}

RenderSystem::~RenderSystem() {
  // Nothing may call back into a device that is gone.
  const bool window = mWindowInput != nullptr;
  // Install sets this listener for a window only, so it is cleared for a window only.
  if (window) Haptics::SetImpactListener({});
  mWindowInput.reset();
  Text::SetMeasureFunction({});
  Image::SetPictureSizeLookup({});
  // A system constructed later may have taken over the pointer; then it stays.
  if (sInstance == this) sInstance = nullptr;
  if (window) {
    // Members are destroyed after this body, so the device is released by hand to go before the
    // window system it runs on.
    mDevice.reset();
    ShutDownWindowSystem();
  }
}

gfx::BackendKind RenderSystem::backend() const { return mDevice->backend(); }
const gfx::RenderStats& RenderSystem::Stats() const { return mDevice->Stats(); }

void RenderSystem::SyncScreen() {
  const glm::ivec2 size = mDevice->size();
  if (size.x != Screen::width() || size.y != Screen::height()) Screen::SetSize(size.x, size.y);
}

void RenderSystem::Resize(int width, int height) {
  mDevice->Resize(width, height);
  if (mDevice->backend() == gfx::BackendKind::Window)
    Screen::SetSize(width, height);  // the window's drawable size, reported by its event
  else
    SyncScreen();
}

gfx::PictureId RenderSystem::RegisterPicture(std::string_view name, int width, int height,
                                             std::span<const uint8_t> rgba, float sliceBorder) {
  const gfx::PictureId id = mDevice->RegisterPicture(name, width, height, rgba, sliceBorder);
  // Only an accepted picture gets a size; registering the same name again replaces the old size,
  // even a generated picture's.
  if (id) mPictureSizes.insert_or_assign(std::string(name), Vec2(width, height));
  return id;
}

gfx::PictureId RenderSystem::RegisterPicture(std::string_view name, int width, int height,
                                             std::function<std::vector<uint8_t>()> paint, float sliceBorder) {
  const gfx::PictureId id = mDevice->RegisterPicture(name, width, height, std::move(paint), sliceBorder);
  if (id) mPictureSizes.insert_or_assign(std::string(name), Vec2(width, height));
  return id;
}

Vec2 RenderSystem::PictureSize(std::string_view name) const {
  // The map's std::less<> comparator allows a lookup by string_view without building a string.
  const auto it = mPictureSizes.find(name);
  return it != mPictureSizes.end() ? it->second : Vec2(0);
}

void RenderSystem::Shake(int strength) {
  // Out-of-range strengths are clamped, so 0 gives the light shake and not none; the zero entries
  // of the tables are never picked.
  strength = std::clamp(strength, 1, 3);
  // A stronger impact takes over; a weaker one does not cut a strong shake short.
  if (mShakeLeft <= 0 || kShakeAmplitude[strength] >= mShakeAmplitude) {
    // An impact of equal strength also lands here and restarts the shake at full amplitude.
    mShakeAmplitude = kShakeAmplitude[strength];
    mShakeLeft = kShakeSeconds[strength];
    mShakeTime = 0;
  }
}

Vec3 RenderSystem::shakeOffset() const {
  if (mShakeLeft <= 0) return Vec3(0);
  // Left plus elapsed time is the shake's whole length, so no separate field is needed for it.
  // Strength 3 lasts 0.28 s: after 0.07 s the fade is 0.21 / 0.28 = 0.75 and the amplitude 0.22 *
  // 0.75 = 0.165.
  const float fade = mShakeLeft / (mShakeLeft + mShakeTime);  // 1 at the impact, down to 0
  const float a = mShakeAmplitude * fade;
  // Different frequencies on the two axes keep the view from swinging along one line; the 1.3
  // phase makes the vertical kick start near its peak.
  return Vec3(a * std::sin(mShakeTime * 71.0f), a * std::sin(mShakeTime * 53.0f + 1.3f), 0);
}

void RenderSystem::DrawScene(uint32_t mask) {
  gfx::RenderDevice& d = *mDevice;
  auto renders = [mask](const GameObject* go) {
    const int layer = go->layer();
    // The range check comes first because shifting a 32-bit mask by a negative amount or by 32 and
    // more is undefined.
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
  };
  // A battle's parts lie all over memory: asking for the renderer, its object and its transform a
  // few parts ahead keeps the walk from waiting on each of them in turn.
  const std::vector<MeshRenderer*>& enabled = MeshRenderer::Enabled();
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < enabled.size(); ++i) {
    // Two stages: the component is fetched 16 entries ahead, so that reading its links 8 entries
    // ahead does not stall. At i = 20 this asks for entry 36, and below for the object and
    // transform of entry 28, itself requested at i = 12.
    if (i + 2 * kAhead < enabled.size()) __builtin_prefetch(enabled[i + 2 * kAhead]);
    if (i + kAhead < enabled.size()) {
      const MeshRenderer* next = enabled[i + kAhead];
      __builtin_prefetch(next->gameObject());
      __builtin_prefetch(next->transform());
    }
    const MeshRenderer* r = enabled[i];
    const GameObject* go = r->gameObject();
    if (r->IsDestroyed() || go->IsDestroyed() || !renders(go)) continue;
    const auto mesh = static_cast<size_t>(r->mesh());
    if (mesh >= mMeshes.size()) continue;
    d.DrawMesh(mMeshes[mesh], r->transform()->localToWorldMatrix(), ToVec(r->color()), r->material());
  }
  for (const BlobShadow* s : BlobShadow::Enabled()) {
    const GameObject* go = s->gameObject();
    if (s->IsDestroyed() || go->IsDestroyed() || !renders(go)) continue;
    // The lengths of columns 0 and 2 are the X and Z scales, and column 3 is the position. Scales
    // of 2 and 4 average to 3, so a radius of 0.5 draws as 1.5; the Y scale has no effect.
    const Mat4& world = s->transform()->localToWorldMatrix();
    // The disc grows with the object (scaled teams, boosted units).
    const float scale = 0.5f * (glm::length(Vec3(world[0])) + glm::length(Vec3(world[2])));
    d.DrawBlobShadow(Vec3(world[3]), s->radius() * scale);
  }
  for (const ParticleSystem* ps : ParticleSystem::Enabled()) {
    const GameObject* go = ps->gameObject();
    if (ps->IsDestroyed() || go->IsDestroyed() || !renders(go)) continue;
    const gfx::ParticleShape shape = ps->settings().shape;
    for (const ParticleSystem::Particle& p : ps->particles()) {
      const Color c = ps->ColorOf(p);
      if (c.a <= 0) continue;
      d.DrawParticle(p.position, ps->SizeOf(p), ToVec(c), shape, p.rotation);
    }
  }
}

void RenderSystem::Render() {
  // Unscaled time lets a shake play out while game time is slowed or stopped. The last step may
  // take mShakeLeft below zero, which shakeOffset treats as no shake.
  if (mShakeLeft > 0) {
    const float dt = Time::unscaledDeltaTime();
    mShakeTime += dt;
    mShakeLeft -= dt;
  }

  // The camera on top gives the view; see the header for what happens to the others.
  const std::vector<Camera*> cameras = Camera::allCameras();
  const Camera* top = cameras.empty() ? nullptr : cameras.back();
  Color clear = RenderSettings::skyColor();
  // Searched from the top camera down; the first SolidColor one wins, and with none the sky colour
  // stays.
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
    if ((*it)->clearFlags() == CameraClearFlags::SolidColor) {
      clear = (*it)->backgroundColor();
      break;
    }

  gfx::FrameParams params;
  RenderSettings::ApplyTo(params);
  // Must follow ApplyTo, which writes the sky colour into the parameters.
  params.clearColour = ToVec(clear);
  params.clearColour.a = 1;
  if (top) {
    params.view = top->worldToCameraMatrix();
    const Vec3 shake = shakeOffset();
    // Multiplying on the left shifts in camera space, whatever way the camera faces. The sign is
    // flipped because a camera moving right sees the world move left.
    if (shake != Vec3(0)) params.view = glm::translate(Mat4(1), -shake) * params.view;
    params.projection = top->projectionMatrix();
  }

  const bool window = mDevice->backend() == gfx::BackendKind::Window;
  // Offscreen and null frames take the size the game set; a window has its own.
  if (!window && mDevice->size() != glm::ivec2(Screen::width(), Screen::height()))
    mDevice->Resize(Screen::width(), Screen::height());
  mDevice->BeginFrame(params);
  // Runs before the canvases are collected, so the painter below gets the current height.
  if (window) SyncScreen();  // a size change whose event has not come yet
  if (top && mFramesDrawn) DrawScene(top->cullingMask());
  // With no camera there is no scene to filter, so the weather flags are left out.
  mDevice->SetFilter(top ? RenderSettings::filters() : gfx::Filter::None, RenderSettings::filterTime());
  mUiItems.clear();
  // Undrawn frames skip the interface's draw list too: the UI system has laid it out already.
  if (mFramesDrawn) {
    Canvas::CollectDrawList(mUiItems);
    mPainter->Draw(mUiItems, static_cast<float>(Screen::height()));
  }
  mDevice->EndFrame();
  // Counts undrawn frames too: it is the number of completed Render calls.
  ++mFrames;
}

bool RenderSystem::Screenshot(const std::string& path) {
  if (mDevice->backend() == gfx::BackendKind::Null) {
    Log::Warn("screenshot {}: nothing is drawn on the null device", path);
    return false;
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // The error_code overload keeps a failure from throwing; the result of the write below decides.
  // A bare file name has no parent and nothing to create.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  const bool ok = mDevice->Screenshot(path);
  if (!ok) Log::Warn("screenshot {} could not be written", path);
  return ok;
}

}  // namespace eng
