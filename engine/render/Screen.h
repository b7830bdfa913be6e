#pragma once
// The size of the frame the game draws into, in pixels. The window backend sets it whenever the
// drawable size changes; headless runs keep the phone-like default of 540×960.
namespace eng {

class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int width();
  static int height();
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  // Sizes below 1 pixel are raised to 1, so nothing downstream divides by zero.
  static void SetSize(int width, int height);

  // Drawable pixels per window point (2 on a "retina" display, 1 headless). Pointer positions
  // and everything in this engine are already in drawable pixels; this is for the backend.
  static float pixelScale();
  static void SetPixelScale(float scale);

  static void ResetToDefaults();
};

}  // namespace eng
