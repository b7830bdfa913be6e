#pragma once
// Overrides what layout groups read from an element (values below 0 mean "not set"), or takes
// it out of its parent's layout altogether.
#include "engine/core/Component.h"

namespace eng {

class RectTransform;

struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;  // share of the space left over; 0 takes none
};

class LayoutElement final : public Component {
 public:
  bool WantsUpdates() const override { return false; }

  bool ignoreLayout() const { return mIgnoreLayout; }
  void SetIgnoreLayout(bool on) { mIgnoreLayout = on; }
  float minWidth() const { return mMin[0]; }
  float minHeight() const { return mMin[1]; }
  float preferredWidth() const { return mPreferred[0]; }
  float preferredHeight() const { return mPreferred[1]; }
  float flexibleWidth() const { return mFlexible[0]; }
  float flexibleHeight() const { return mFlexible[1]; }
  void SetMinSize(float width, float height) {
    mMin[0] = width;
    mMin[1] = height;
  }
  void SetPreferredSize(float width, float height) {
    mPreferred[0] = width;
    mPreferred[1] = height;
  }
  void SetFlexibleSize(float width, float height) {
    mFlexible[0] = width;
    mFlexible[1] = height;
  }

  // axis 0 is width, 1 height
  float minAlong(int axis) const { return mMin[axis]; }
  float preferredAlong(int axis) const { return mPreferred[axis]; }
  float flexibleAlong(int axis) const { return mFlexible[axis]; }

 private:
  bool mIgnoreLayout = false;
  float mMin[2] = {-1, -1};
  float mPreferred[2] = {-1, -1};
  float mFlexible[2] = {-1, -1};
};

// What a layout group reads from a child along an axis (0 x, 1 y): the child's own layout
// group's needs, else its graphics' natural size, with a LayoutElement's set values on top.
LayoutSizes GetLayoutSizes(const RectTransform* rect, int axis);

}  // namespace eng
