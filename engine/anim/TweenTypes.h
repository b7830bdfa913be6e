#pragma once
// Small enums shared by tween handles and their engine-side state.

namespace eng {

// Restart: every loop plays from the start values again. Yoyo: every second loop plays backwards.
enum class LoopType { Restart, Yoyo };

// Shortest: slerp to the end rotation the short way. Euler: lerp the euler angles component by
// component, so an end of (0, 720, 0) spins twice.
enum class RotateMode { Shortest, Euler };

}  // namespace eng
