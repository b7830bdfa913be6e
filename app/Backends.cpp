/*
 * Chooses a render device from the options, then hands it to the engine together with the sound.
 * OpenDisplay runs first and may rewrite the options, so whatever depends on headless or autoplay
 * must be read after it. InstallRenderAndAudio then takes the device out of the HostDisplay, and
 * WriteFinalScreenshot works through the installed render system once the frames have run.
 */
#include "app/Backends.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace gs::app {

// Defined here because the header only forward-declares RenderDevice, and unique_ptr needs the
// complete type to destroy it.
HostDisplay::HostDisplay() = default;
HostDisplay::~HostDisplay() = default;
HostDisplay::HostDisplay(HostDisplay&&) noexcept = default;
HostDisplay& HostDisplay::operator=(HostDisplay&&) noexcept = default;

namespace {
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr int kDemoBattles = 20;  // what scripts/play runs without a display
constexpr int kWindowFrameRate = 30;

// Autoplay, a frame count or a tour imply headless even while options.headless is false. RunGame
// repeats this condition for the engine's configuration, so the two must stay in step.
bool Headless(const GameOptions& o) {
  return o.headless || o.autoplay > 0 || o.frames > 0 || !o.tour.empty();
}
}  // namespace

HostDisplay OpenDisplay(GameOptions& options) {
  HostDisplay display;
  eng::gfx::DeviceConfig config;
  config.width = kWindowWidth;
  config.height = kWindowHeight;
  config.title = "gearstrike";
  config.gles = options.gles;
  if (!Headless(options)) {
    config.backend = eng::gfx::BackendKind::Window;
    auto result = eng::gfx::RenderDevice::Create(config);
    if (result.device) {
      display.device = std::move(result.device);
      return display;
    }
    std::fprintf(stderr, "gearstrike: no window (%s); playing the headless autoplay demo\n",
                 result.error.c_str());
    // Written back to the caller's options, so that RunGame sets up a headless engine, a scratch
    // account and 20 battles.
    options.headless = true;
    if (options.autoplay <= 0) options.autoplay = kDemoBattles;
  }
  // Also reached after a failed window, so the demo still draws offscreen when a screenshot folder
  // was given.
  config.backend = options.screenshots.empty() && options.tour.empty() ? eng::gfx::BackendKind::Null
                                                                       : eng::gfx::BackendKind::Offscreen;
  display.device = eng::gfx::RenderDevice::CreateOrNull(config);
  return display;
}

void InstallRenderAndAudio(eng::Engine& engine, const GameOptions& options, HostDisplay& display) {
  // The device is moved out, leaving display.device null; a second call with the same display
  // would have none to pass on.
  eng::RenderSystem* render = eng::RenderSystem::Install(engine, std::move(display.device));
  // Nothing sees the null device's frames: walking the scene for it is pure cost.
  if (render->backend() == eng::gfx::BackendKind::Null) render->SetFramesDrawn(false);
  if (render->backend() == eng::gfx::BackendKind::Window) {
    eng::Time::SetTargetFrameRate(kWindowFrameRate);
    eng::Time::SetVSync(false);
  }
  eng::audio::AudioConfig sound;
  sound.mute = options.mute || engine.config().headless;
  eng::AudioSystem::Install(engine, sound);
}

bool WriteFinalScreenshot(const GameOptions& options) {
  if (options.frames <= 0 || options.screenshots.empty()) return true;
  eng::RenderSystem* render = eng::RenderSystem::Instance();
  // For example, 120 frames and the folder "out" give out/frame_120.png.
  const std::string path =
      (std::filesystem::path(options.screenshots) / ("frame_" + std::to_string(options.frames) + ".png"))
          .string();
  if (!render || !render->Screenshot(path)) {
    std::fprintf(stderr, "gearstrike: could not write %s\n", path.c_str());
    return false;
  }
  std::printf("gearstrike: wrote %s\n", path.c_str());
  return true;
}

}  // namespace gs::app
