#pragma once
// A small star badge under every team standing on the board, so a team's level reads at a glance
// without dragging it. Hidden from the START tap until the next battle is set up; one badge per cell, placed
// each frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Camera;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace gs {

class TeamStarBadges : public eng::Component {
 public:
  struct Badge {
    eng::Ref<eng::RectTransform> mRect;
    eng::Ref<eng::Image> mStar;
    eng::Ref<eng::Text> mLevel;
  };
  std::vector<Badge> mBadges;     // as many as the board has cells
  eng::Ref<eng::Camera> mCamera;  // none: eng::Camera::main()
  float mDrop = 0.25f;            // metres from the cell centre toward the camera

  void Update() override;
};

}  // namespace gs
