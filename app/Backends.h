#pragma once
// Picks and starts the render and sound backends for a run. The window is opened before the
// engine exists: whether one opens decides if the game runs on the wall clock or headless.
#include <memory>

#include "app/GameOptions.h"

namespace eng {
class Engine;
namespace gfx {
class RenderDevice;
}
}  // namespace eng

namespace gs::app {

struct HostDisplay {
  std::unique_ptr<eng::gfx::RenderDevice> device;
  HostDisplay();
  ~HostDisplay();
  HostDisplay(HostDisplay&&) noexcept;
  HostDisplay& operator=(HostDisplay&&) noexcept;
};

// A plain run opens a 540×960 window; when none opens (no display) the options turn into the
// headless autoplay demo. Headless runs draw offscreen when they write screenshots, else
// nothing (null device).
HostDisplay OpenDisplay(GameOptions& options);

// The render system over the display, sound (silent when muted or headless) and, in a window,
// 30 frames per second without vsync.
void InstallRenderAndAudio(eng::Engine& engine, const GameOptions& options, HostDisplay& display);

// `--frames N --screenshots DIR`: the last frame as DIR/frame_<N>.png. False when it could not be
// written (no offscreen renderer, unwritable folder); true when nothing was asked.
bool WriteFinalScreenshot(const GameOptions& options);

}  // namespace gs::app
