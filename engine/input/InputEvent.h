#pragma once
// One raw input event, as a platform backend or the injector delivers it.
// Positions are pixels with the origin at the bottom-left of the screen and y growing upwards;
// a backend whose window system counts from the top converts with y_up = Screen::height() - y_down.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace eng {

enum class InputEventType : uint8_t { PointerDown, PointerUp, PointerMove, PointerCancel, KeyDown, KeyUp };
enum class PointerKind : uint8_t { Mouse, Touch };

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  PointerKind pointer = PointerKind::Mouse;
  int id = 0;           // mouse: button (0 left, 1 right, 2 middle); touch: finger id (any int)
  Vec2 position{0, 0};  // pixels, bottom-left origin; unused by key events
  Key key = Key::None;  // key events only

  static InputEvent Pointer(InputEventType type, Vec2 position, PointerKind kind = PointerKind::Mouse,
                            int id = 0) {
    InputEvent e;
    e.type = type;
    e.pointer = kind;
    e.id = id;
    e.position = position;
    return e;
  }
  static InputEvent KeyEvent(InputEventType type, Key key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
  }
};

}  // namespace eng
