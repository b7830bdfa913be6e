#pragma once
// Per-frame input queries, read anywhere during a frame. The state is gathered once at the very
// start of each frame by the InputSystem (platform events and injected ones take the same path),
// so every query answers the same thing for the whole frame.
//
// Positions are pixels with the origin at the bottom-left corner, y up, as game engines report
// them. "Down" and "Up" edges are true in exactly one frame; a press is always seen held for at
// least one frame, even when its release arrived in the same batch of events.
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace eng {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  Vec2 position{0, 0};       // pixels, bottom-left origin
  Vec2 deltaPosition{0, 0};  // moved since last frame, pixels
  TouchPhase phase = TouchPhase::Canceled;
};

class Input {
 public:
  static constexpr int kMouseButtons = 3;  // 0 left (the pointer), 1 right, 2 middle

  // Mouse buttons; button 0 is also driven by the first touch while simulateMouseWithTouches is on.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();  // last known pointer position
  static Vec2 mouseDelta();     // movement during this frame's events

  // Touches active this frame, oldest first; a touch is still listed in the frame it ends.
  static int touchCount();
  static Touch GetTouch(int index);  // out of range: a default Touch (fingerId -1, Canceled)

  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);
  static bool anyKeyDown();

  // On by default, as on phones: the first touch also acts as mouse button 0.
  static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool on);
};

}  // namespace eng
