#pragma once
// How a root canvas's reference units map to screen pixels. The game is laid out for a
// 1080×1920 portrait reference screen.
//
// Default rule, "match by aspect": on a screen narrower than 9:16 the canvas matches the width,
// on a wider one the height — the scale is min(W / 1080, H / 1920), so the whole reference area
// always fits and nothing anchored to an edge leaves the screen (540×960 → 0.5, 720×1280 → 2/3,
// landscape 1280×720 → 0.375). MatchWidthOrHeight blends the two in log space by `match`
// (0 width, 1 height, 0.5 halfway), the common game-engine rule.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class CanvasScaler final : public Component {
 public:
  enum class Mode : uint8_t { MatchByAspect, MatchWidthOrHeight, ConstantPixelSize };

  bool WantsUpdates() const override { return false; }

  Mode mode() const { return mMode; }
  void SetMode(Mode m) { mMode = m; }
  Vec2 referenceResolution() const { return mReference; }
  void SetReferenceResolution(Vec2 r);  // both sides >= 1
  float match() const { return mMatch; }
  void SetMatch(float m);  // clamped 0..1
  float constantScale() const { return mConstantScale; }
  void SetConstantScale(float s);  // ConstantPixelSize only, > 0

  // Pixels per reference unit for a screen of this size.
  float ScaleFor(Vec2 screen_pixels) const;

 private:
  Mode mMode = Mode::MatchByAspect;
  Vec2 mReference{1080, 1920};
  float mMatch = 0.5f;
  float mConstantScale = 1;
};

}  // namespace eng
