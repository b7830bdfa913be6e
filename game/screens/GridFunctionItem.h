#pragma once
// A drop target on the main panel that the board asks at every release whether it takes the
// dragged team. The game's one such item is the trash: it throws a one-star team away for half
// the price of a drawn team.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
}

namespace gs {

class RobotTeam;

class GridFunctionItem : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }

  eng::Ref<eng::RectTransform> mRect;  // the drop area, in screen space
  eng::Ref<RobotTeam> mRobotTeam;      // not used

  // Takes the team (and returns true) when this item is shown and the point lies in its area.
  virtual bool CheckReleaseOnUI(RobotTeam* team, const eng::Vec3& screen_position);
  // Throws the team away: half the draw price paid, the board and the coins saved together.
  virtual void OnReleaseOnItem(RobotTeam* team);

  // What throwing a team away pays now: half the price of a drawn team, never negative.
  static int RecyclePayout();
};

}  // namespace gs
