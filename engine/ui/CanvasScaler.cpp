/*
 * Turns a screen size into pixels per reference unit; the setters ignore non-finite values and
 * keep both reference sides at 1 or more, so the divisions are never by zero.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace eng {

void CanvasScaler::SetReferenceResolution(Vec2 r) {
  if (std::isfinite(r.x) && std::isfinite(r.y)) mReference = glm::max(r, Vec2(1));
}

void CanvasScaler::SetMatch(float m) {
  if (std::isfinite(m)) mMatch = std::clamp(m, 0.0f, 1.0f);
}

void CanvasScaler::SetConstantScale(float s) {
  if (std::isfinite(s) && s > 0) mConstantScale = s;
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (mMode == Mode::ConstantPixelSize) return mConstantScale;
  const float sw = std::max(screen.x, 1.0f) / mReference.x;
  const float sh = std::max(screen.y, 1.0f) / mReference.y;
  if (mMode == Mode::MatchByAspect) return std::min(sw, sh);
  // At match 0.5, sw 0.5 and sh 2 give 1.
  return std::exp2(std::log2(sw) * (1 - mMatch) + std::log2(sh) * mMatch);
}

}  // namespace eng
