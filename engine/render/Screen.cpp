/*
 * Holds the frame size and pixel scale in process-wide variables behind static accessors, starting
 * from the headless defaults.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
float gPixelScale = 1;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetSize(int width, int height) {
  gWidth = std::max(1, width);
  gHeight = std::max(1, height);
}

float Screen::pixelScale() { return gPixelScale; }
// A zero, negative, infinite or NaN scale is replaced by 1.
void Screen::SetPixelScale(float scale) { gPixelScale = std::isfinite(scale) && scale > 0 ? scale : 1.0f; }

void Screen::ResetToDefaults() {
  gWidth = kDefaultWidth;
  gHeight = kDefaultHeight;
  gPixelScale = 1;
}

}  // namespace eng
