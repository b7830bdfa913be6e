#pragma once
// A mark on the main panel that mirrors the swing of the battle's start arrow between two end
// marks: +90 degrees on mLimitRect0, -90 on mLimitRect1, straight ahead half-way.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
}

namespace gs {

class MainUIDirectionArrow : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> mArrowRect;
  eng::Ref<eng::RectTransform> mLimitRect0;
  eng::Ref<eng::RectTransform> mLimitRect1;

  void UpdateArrow();
  // Where the mark stands between x0 and x1 for an arrow angle in degrees (values above 180 count
  // as negative).
  static float MarkX(float angle_degrees, float x0, float x1);

  void Update() override;
};

}  // namespace gs
