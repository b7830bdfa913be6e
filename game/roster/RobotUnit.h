#pragma once
// A single-unit template of the unit catalogue: id, kind and star level with its base figures.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameTypes.h"

namespace eng {
class Animator;
}

namespace gs {

class RobotUnit : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }

  int mUnitID = 101;  // the id of the team the unit belongs to (docs/content.md)
  RobotUnitType mRobotUnitType = RobotUnitType::warrior;
  int mLevel = 1;  // star level
  eng::Ref<eng::Animator> mAnimator;
  float mHP = 100;
  float mDamage = 20;
};

}  // namespace gs
