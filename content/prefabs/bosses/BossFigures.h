#pragma once
// The boss figures, built of MeshRenderer primitives under a "model" object in figure space
// (feet at y = 0, facing +Z, about 1.5 units tall; the template scales the model to the boss's
// size). Each figure names its moving limbs for the BossPoser ("arm_l", "arm_r", "leg_l",
// "leg_r", "tail", "jaw", "neck", "coil", "tentacle", "tentacle_f", "fang_l", "fang_r",
// "leg_a", "leg_b", "wing_l", "wing_r") and marks the points its blows land on. Points are
// children of the model, not of the limbs, so a blow lands where the clip's body motion puts it.
#include "engine/core/Math.h"

namespace eng {
class Transform;
}

namespace gs::content {

struct BossRig {
  eng::Transform* mFront = nullptr;  // front strike / front area / bite area
  eng::Transform* mLeft = nullptr;   // left hand or fist
  eng::Transform* mRight = nullptr;  // right hand or fist
  float mRadius = 0.4f;              // body radius in figure units (collider)
  float mHeight = 1.5f;              // figure height in figure units (collider)
};

// The figures a boss kind can wear (BossKinds.h names one per class).
enum class BossLook {
  Metalon,
  ToonLizard,
  SpiderlingVenom,
  RobotBoss,
  AlienHorror,
  AlienSerpent,
  FireDemon,
  Golem
};

BossRig BuildBossFigure(BossLook look, eng::Transform* model);

}  // namespace gs::content
