#pragma once
// Keeps the start arrow's gauge just above the board's front row as the camera frames it, so the
// swinging arrow never hides a team, whatever the board's size on screen.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Camera;
class RectTransform;
}  // namespace eng

namespace gs {

class ArrowGaugePlacement : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> mGauge;  // pivot at its bottom centre, where the arrow turns
  eng::Ref<eng::Camera> mCamera;        // none: eng::Camera::main()
  float mHeadroom = 2.4f;               // metres over the front row: its tallest figure on the board
  float mGap = 8;                       // pixels between that and the gauge

  void LateUpdate() override;
};

}  // namespace gs
