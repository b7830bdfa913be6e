#pragma once
// Runs the UI each frame: in the input phase, right after the InputSystem, it refreshes the
// canvases and lets the current EventSystem handle the pointer — so button clicks happen before
// any Update and Update code sees this frame's IsPointerOverUI(); after LateUpdate it refreshes
// the canvases again so the renderer draws this frame's layout.
#include "engine/core/Engine.h"

namespace eng {

class UiSystem final : public Subsystem {
 public:
  // Installs the InputSystem first (if missing), then the UI system; returns the UI system.
  static UiSystem* Install(Engine& engine);

  void PollInput() override;
  void AfterLateUpdate(float dt, float unscaled_dt) override;
};

}  // namespace eng
