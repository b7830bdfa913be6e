#pragma once
// Small value types shared by the UI widgets and the draw list.
#include <cstdint>

namespace eng {

// Where content sits inside a box. Values follow the 3×3 grid read row by row from the top.
enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
// 0, 0.5 or 1 across (x, from the left) and down (y, from the top).
inline float AnchorAlongX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
inline float AnchorAlongYFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

enum class ImageType : uint8_t {
  Simple,  // the picture stretched over the rect
  Sliced,  // nine-sliced by the picture's own border (the renderer knows the border)
  Filled,  // only part of it shown, by fill method and amount
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Fill origins per method (the int `fillOrigin`):
//   Horizontal: 0 left, 1 right.   Vertical: 0 bottom, 1 top.
//   Radial90:   pivot corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
//   Radial180:  pivot edge 0 bottom, 1 left, 2 top, 3 right.
//   Radial360:  start edge 0 bottom, 1 right, 2 top, 3 left.

}  // namespace eng
