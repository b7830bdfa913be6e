/*
 * Hooks the canvases and the pointer handling into the engine's frame.
 */
#include "engine/ui/UiSystem.h"

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace eng {

UiSystem* UiSystem::Install(Engine& engine) {
  InputSystem::Install(engine);
  // A repeated call returns the system already registered, so the canvases are not refreshed by
  // two of them each frame.
  if (UiSystem* s = engine.GetSubsystem<UiSystem>()) return s;
  return engine.AddSubsystem(std::make_unique<UiSystem>());
}

void UiSystem::PollInput() {
  if (EventSystem* es = EventSystem::current())
    es->Process();  // refreshes the canvases itself
  else
    Canvas::ForceUpdateCanvases();
}

void UiSystem::AfterLateUpdate(float, float) { Canvas::ForceUpdateCanvases(); }

}  // namespace eng
