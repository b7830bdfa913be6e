#pragma once
// Layout groups place their active children (those with a RectTransform and not ignoring
// layout). While a group is enabled the canvas update re-applies it every frame; a disabled
// group leaves its children where they are. Sizes are reference units; children are anchored to
// the group's top-left and placed from there, as the usual game-engine layout groups do.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
 public:
  bool WantsUpdates() const override { return false; }

  const RectOffset& padding() const { return mPadding; }
  void SetPadding(const RectOffset& p) { mPadding = p; }
  TextAnchor childAlignment() const { return mChildAlignment; }
  void SetChildAlignment(TextAnchor a) { mChildAlignment = a; }

  // Places the children now. The canvas update calls it; calling it directly is fine.
  virtual void ApplyLayout() = 0;
  // The group's own needs along an axis, padding included.
  virtual LayoutSizes CalcSize(int axis) const = 0;

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  Vec2 OwnSize() const;
  float AlignmentOnAxis(int axis) const;
  // Offset from the padded edge that puts content of this size where the alignment wants it.
  float StartOffset(int axis, float required_without_padding) const;
  // Anchors the child to the top-left along `axis`; `pos` is measured from the left (x) or down
  // from the top (y); size < 0 keeps the child's size.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);

 private:
  RectOffset mPadding;
  TextAnchor mChildAlignment = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return mSpacing; }
  void SetSpacing(float s) { mSpacing = s; }
  // Whether the group sets its children's sizes (from their layout sizes), per axis.
  bool childControlWidth() const { return mControl[0]; }
  bool childControlHeight() const { return mControl[1]; }
  void SetChildControlSize(bool width, bool height) {
    mControl[0] = width;
    mControl[1] = height;
  }
  // Whether children share the space left over, per axis.
  bool childForceExpandWidth() const { return mForceExpand[0]; }
  bool childForceExpandHeight() const { return mForceExpand[1]; }
  void SetChildForceExpand(bool width, bool height) {
    mForceExpand[0] = width;
    mForceExpand[1] = height;
  }
  bool reverseArrangement() const { return mReverse; }
  void SetReverseArrangement(bool on) { mReverse = on; }

  void ApplyLayout() override;
  LayoutSizes CalcSize(int axis) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : mVertical(vertical) {}

 private:
  LayoutSizes ChildSizes(const RectTransform* child, int axis) const;
  void SetChildrenAlongAxis(int axis, const std::vector<RectTransform*>& children);

  bool mVertical;
  float mSpacing = 0;
  bool mControl[2] = {false, false};
  bool mForceExpand[2] = {true, true};
  bool mReverse = false;
};

// Children left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Children top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace eng
