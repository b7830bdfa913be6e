#pragma once
// Turns the pointer (mouse button 0, or the first touch) into UI events. Once per frame, right
// after input is gathered and before any Update, the UI system calls Process() on the current
// event system: it refreshes layout, hit-tests the pointer against the raycast-target graphics
// of every canvas — topmost first: higher canvas sort order, then later in the hierarchy — and
// sends enter/exit, down, up, click and drag events (PointerEvents.h).
//
// Game code that casts rays into the world asks IsPointerOverUI() first: while any UI element
// (a button, a panel, an invisible blocker) is under the pointer, the world does not get it.
// Without a live EventSystem in a scene no UI events happen and IsPointerOverUI() is false.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Canvas;
class Graphic;

struct UiRaycastResult {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
  Canvas* canvas = nullptr;  // the canvas layer it was found in
};

class EventSystem final : public Component {
 public:
  bool WantsUpdates() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  // The most recently enabled live event system, or null.
  static EventSystem* current();
  static bool IsPointerOverUI();

  // Every raycast-target graphic under a screen point, topmost first.
  static void RaycastAll(Vec2 screen, std::vector<UiRaycastResult>& out);
  // The topmost one's object, or null.
  static GameObject* RaycastTop(Vec2 screen);

  // Pixels the pointer must travel from the press before a drag begins.
  float dragThreshold() const { return mDragThreshold; }
  void SetDragThreshold(float px);

  bool pointerOverUI() const { return mPointerOverUI; }
  const PointerEventData& pointerData() const { return mData; }

  // One frame of pointer handling. The UI system calls it; call it yourself only without one.
  void Process();

 private:
  void UpdateHover(GameObject* hit);
  void Press(GameObject* hit);
  void Drag();
  void Release(GameObject* hit);

  float mDragThreshold = 10;
  bool mPointerOverUI = false;
  bool mPressed = false;
  PointerEventData mData;
};

}  // namespace eng
