#pragma once
// The swinging start arrow of the pre-battle screen. The tap that starts the battle stops it;
// its signed angle (degrees, 0 = straight up) grades the start and steers the player's march.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameTypes.h"

namespace eng {
class Animator;
class GameObject;
class Transform;
}  // namespace eng

namespace gs {

class BattleArrow : public eng::Component {
 public:
  eng::Ref<eng::Transform> mArrow;             // the arrow graphic; its local z rotation is the angle
  eng::Ref<eng::Animator> mAnimator;           // swings mArrow
  eng::Ref<eng::Animator> mArrowAnimator;      // reaction: "Perfect", "Forward", "Reset"
  eng::Ref<eng::GameObject> mPerfectParticle;  // shown on a perfect stop
  bool WantsUpdates() const override { return false; }

  // Stops the arrow; returns its angle in (-180, 180].
  float BattleStart();
  // Lets the arrow swing again.
  void ReleaseBattle();

  // The arrow's local z angle folded into (-180, 180].
  static float SignedAngle(float local_z_degrees);
  // Strict limits, first match wins: |angle| < limits[3] perfect, < [2] awesome, < [1] great,
  // < [0] good, else ooops. Missing limits never grade.
  static ArrowResult Grade(float angle, const std::vector<float>& limits);
  // The banner text of a grade: "Ooops !", "Good", "Great", "Awesome", "Perfect" (any other value).
  static const char* ResultText(ArrowResult result);
};

}  // namespace gs
