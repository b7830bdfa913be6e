#pragma once
// Outline around the Text or Image on the same object while enabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Outline final : public Component {
 public:
  bool WantsUpdates() const override { return false; }

  const Color& effectColor() const { return mColor; }
  void SetEffectColor(const Color& c) { mColor = c; }
  Vec2 effectDistance() const { return mDistance; }  // reference units, x right, y up
  void SetEffectDistance(Vec2 d) { mDistance = d; }
  // Multiplies the outline's alpha by the graphic's, so fading text fades its outline.
  bool useGraphicAlpha() const { return mUseGraphicAlpha; }
  void SetUseGraphicAlpha(bool on) { mUseGraphicAlpha = on; }

 private:
  Color mColor{0, 0, 0, 0.5f};
  Vec2 mDistance{1, -1};
  bool mUseGraphicAlpha = true;
};

}  // namespace eng
