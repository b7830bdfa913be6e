#pragma once
// Base of everything drawn on a canvas. A Graphic takes pointer hits over its rect when
// `raycastTarget` is on — even when fully transparent or when it draws nothing at all, which is
// how invisible touch blockers and widened hit areas are made (set `drawsNothing`, or use a
// plain Graphic, which never draws).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawItem.h"

namespace eng {

class RectTransform;

struct UiDrawContext {
  float alpha = 1;    // canvas groups' alpha
  int sortOrder = 0;  // of the canvas layer
};

class Graphic : public Component {
 public:
  bool WantsUpdates() const override { return false; }
  void Awake() override;

  const Color& color() const { return mColor; }
  void SetColor(const Color& c) { mColor = c; }
  void SetAlpha(float a) { mColor.a = a; }
  bool raycastTarget() const { return mRaycastTarget; }
  void SetRaycastTarget(bool on) { mRaycastTarget = on; }
  bool drawsNothing() const { return mDrawsNothing; }
  void SetDrawsNothing(bool on) { mDrawsNothing = on; }
  // Multiplier set by a button's colour transition; kept apart from color() so game code that
  // sets colours and buttons that tint them do not fight.
  const Color& tint() const { return mTint; }
  void SetTint(const Color& c) { mTint = c; }

  RectTransform* rectTransform() const;

  // Natural size for layout groups, reference units (0: none).
  virtual Vec2 preferredSize() const { return Vec2(0); }
  // Appends what this graphic draws. The plain Graphic draws nothing.
  virtual void AppendDrawItems(std::vector<UiDrawItem>& out, const UiDrawContext& ctx) {}
  // Whether a screen point hits this graphic (raycastTarget is checked by the caller).
  virtual bool HitTest(Vec2 screen);

 protected:
  // An item with box, colour and source filled in. `local_box` (x, y, w, h relative to the
  // pivot, reference units) replaces the rect when given.
  UiDrawItem MakeItem(UiDrawKind kind, const UiDrawContext& ctx, const Vec4* local_box = nullptr);
  // Pixels per reference unit along the element's own y axis.
  float PixelScale() const;
  // Copies an enabled Outline on this object into the item.
  void ApplyOutline(UiDrawItem& item, const UiDrawContext& ctx) const;

 private:
  Color mColor{1, 1, 1, 1};
  Color mTint{1, 1, 1, 1};
  bool mRaycastTarget = true;
  bool mDrawsNothing = false;
};

}  // namespace eng
