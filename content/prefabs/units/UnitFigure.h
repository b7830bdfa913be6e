#pragma once
// The robot figure of one unit kind, made of MeshRenderer primitives under `root` (figure space:
// feet at y = 0, facing +Z, one unit tall; the caller scales `root` to the unit's height).
//
// Parts are pivot objects at their joints, named for eng::MeshAnimPlayer: "body" (hips, carries
// "head", "arm_l" and "arm_r"), "leg_l", "leg_r". Weapons hang from the hands so they swing with
// the arms. Higher stars add shoulder pads, an antenna, a gold belt and emblem, a back fin and
// finally a crown.
//
// Fills the unit's mRenderer (torso), mBodyRenderers (every part in the team colour), the trail
// (mPerfectTail, mTailColor) and, for the ranged kinds, mFirePoint.
#include "game/core/GameTypes.h"

namespace eng {
class Transform;
}

namespace gs {
class RobotBase;
}

namespace gs::content {

void BuildUnitFigure(RobotBase& unit, eng::Transform* root, RobotUnitType kind, int star);

}  // namespace gs::content
