#pragma once
// Injected input for the autoplay bot and tests. Injected events join the platform's events and
// go through exactly the same path: events injected before a frame are seen by that frame.
// A release that would land in the same frame as its press waits for the next frame, so
// Tap() presses this frame and releases in the next one.
#include <cstddef>
#include <vector>

#include "engine/input/InputEvent.h"

namespace eng {

class InputInjector {
 public:
  // Positions are pixels, bottom-left origin. Mouse pointers use button 0, touches finger 0.
  static void PointerDown(Vec2 position, PointerKind kind = PointerKind::Mouse);
  static void PointerMove(Vec2 position, PointerKind kind = PointerKind::Mouse);
  static void PointerUp(Vec2 position, PointerKind kind = PointerKind::Mouse);
  static void Tap(Vec2 position, PointerKind kind = PointerKind::Mouse);
  // Pressed this frame, released the next (the back key is Key::Escape).
  static void Key(eng::Key key);
  static void KeyDown(eng::Key key);
  static void KeyUp(eng::Key key);
  static void Event(const InputEvent& event);

  // Events not yet applied (queued here or held back by the input system for a later frame).
  static size_t pendingCount();
  static void Clear();

 private:
  friend class InputSystem;
  static std::vector<InputEvent>& Queue();
};

}  // namespace eng
