#pragma once
// One cell of the merge board. Its id is row × 100 + column (set by the scene); its collider, on
// the board's layer, is what the pointer's ray hits.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class MeshRenderer;
}

namespace gs {

class RobotTeam;

class RobotGrid : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }

  eng::Ref<RobotTeam> mRobotTeam;  // the team standing here, or none
  int mGridID = 101;
  bool mIsUnlock = true;                      // recomputed from the board's unlocked list
  eng::Ref<eng::MeshRenderer> mGridRenderer;  // the cell's tile
  eng::Ref<eng::MeshRenderer> mUI;            // flat marker tinted with one of the board's looks

  // mIsUnlock from the board's list; the marker shows the unlocked or the locked look.
  void UpdateGrid(bool is_unlock, const eng::Color& unlock_look, const eng::Color& lock_look);
  void SetMarker(const eng::Color& look);
  // Where a team stands on this cell: the cell's x and z at height 0.
  eng::Vec3 StandPosition() const;
  RobotTeam* team() const { return mRobotTeam.Get(); }
  bool IsEmpty() const { return team() == nullptr; }
};

}  // namespace gs
