#pragma once
// The animator controllers of the boss and champion figures: "Idle" (default), "Walk", the attack
// states and "Die". Each trigger has the name of the state it starts; an attack returns to "Walk"
// when its clip ends. Attack clips fire the hit events (BossAttack1Hit … BossAttack3Hit) at the
// moment the blow lands and BossAttackFinish as they end; "Die" ends with BossDieFinish. The
// curves move the whole figure (its "model" object); the limb tracks go to the BossPoser.
//
// Clip times are seconds. Every attack clip is shorter than its boss's shortest cool-down, so a
// new attack never cuts into the last one.
#include <memory>
#include <string>

#include "content/prefabs/bosses/BossFigures.h"
#include "content/prefabs/bosses/BossPoser.h"
#include "engine/anim/AnimatorController.h"
#include "game/core/GameTypes.h"

namespace gs::content {

struct BossMotion {
  std::shared_ptr<const eng::AnimatorController> mController;
  std::shared_ptr<const LimbClips> mLimbs;
};

// The motion of a boss figure.
const BossMotion& BossMotionFor(BossLook look);
// Champions by unit kind: soldier and warrior swing both fists, spear thrusts, bomber and mage
// throw, the giant (a BossRobot) punches twice and has a fall; the archer only walks.
const BossMotion& ChampionMotionFor(RobotUnitType kind);

// The time of `event` in `state`'s clip, or a negative value when the clip has no such event.
float EventTime(const eng::AnimatorController& controller, const std::string& state,
                const std::string& event);

}  // namespace gs::content
