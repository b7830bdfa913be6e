#pragma once
// Draws the canvases' draw list on the render device, over the 3D scene.
//
// An Animator on a UI object or any of its ancestors changes how that subtree is drawn: its pose
// scales the subtree about the animator object's pivot, moves it by the pose offset (in the
// parent's units) and multiplies its alpha — nested animators compose, inner first. Animators
// that write their own transform only lend their alpha. A subtree at alpha 0 draws nothing.
//
// Rotated elements are drawn as their unrotated box (the device draws axis-aligned rects).
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UiDrawItem.h"

namespace eng {

namespace gfx {
class RenderDevice;
}

// Screen-space effect of the animators above an element: p' = scale * p + offset, alpha times.
struct UiPoseEffect {
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
  float alpha = 1;
};

class UiPainter {
 public:
  explicit UiPainter(gfx::RenderDevice& device);

  // `screenHeight` converts the list's bottom-left pixels to the device's top-left ones.
  void Draw(const std::vector<UiDrawItem>& items, float screenHeight);

  // The combined animator pose over a graphic (identity when it has none or is gone).
  static UiPoseEffect PoseOver(ObjectId graphic);

 private:
  void DrawImage(const UiDrawItem& item, const Vec4& box, const UiPoseEffect& pose, float screenHeight);
  void DrawText(const UiDrawItem& item, const Vec4& box, const UiPoseEffect& pose, float screenHeight);

  gfx::RenderDevice& mDevice;
  TextLayout mLayout;
  std::vector<TextLine> mLines;
};

}  // namespace eng
