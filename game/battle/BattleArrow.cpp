/*
 * Turns the position of a swinging arrow into a signed angle and a grade. BattleStart freezes the
 * swing, reads the angle and triggers the reaction, and ReleaseBattle undoes the freeze for the
 * next round. Grading and its text are static and keep no state.
 */
#include "game/battle/BattleArrow.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/ConfigManager.h"

namespace gs {

// Wraps into 0 to 360 first, then shifts the upper half down: 350 becomes -10, while 180 stays
// 180.
float BattleArrow::SignedAngle(float local_z_degrees) {
  float a = std::fmod(local_z_degrees, 360.0f);
  if (a < 0) a += 360.0f;
  return a > 180.0f ? a - 360.0f : a;
}

// Tests the tightest limit first, so limits should fall from first to last. With {40, 20, 10, 5},
// an angle of -8 misses 5 but is below 10: awesome.
ArrowResult BattleArrow::Grade(float angle, const std::vector<float>& limits) {
  const float a = std::fabs(angle);
  auto below = [&](size_t i) { return i < limits.size() && a < limits[i]; };
  if (below(3)) return ArrowResult::perfect;
  if (below(2)) return ArrowResult::awesome;
  if (below(1)) return ArrowResult::great;
  if (below(0)) return ArrowResult::good;
  return ArrowResult::ooops;
}

const char* BattleArrow::ResultText(ArrowResult result) {
  switch (result) {
    case ArrowResult::ooops:
      return "Ooops !";
    case ArrowResult::good:
      return "Good";
    case ArrowResult::great:
      return "Great";
    case ArrowResult::awesome:
      return "Awesome";
    default:
      return "Perfect";
  }
}

float BattleArrow::BattleStart() {
  // The swing stops before the angle is read, so the arrow shown matches the angle returned.
  if (eng::Animator* swing = mAnimator.Get()) swing->SetEnabled(false);
  const eng::Transform* arrow = mArrow.Get();
  const float angle = arrow ? SignedAngle(arrow->localEulerAngles().z) : 0.0f;
  const ConfigManager* cfg = ConfigManager::mInstance;
  const bool perfect = cfg && cfg->mPerfectAngle.size() > 3 && std::fabs(angle) < cfg->mPerfectAngle[3];
  if (eng::Animator* reaction = mArrowAnimator.Get()) reaction->SetTrigger(perfect ? "Perfect" : "Forward");
  if (perfect)
    if (eng::GameObject* particle = mPerfectParticle.Get()) {
      // Switching off first restarts the effect if it is still active from an earlier perfect
      // stop.
      particle->SetActive(false);
      particle->SetActive(true);
    }
  return angle;
}

void BattleArrow::ReleaseBattle() {
  if (eng::Animator* swing = mAnimator.Get()) swing->SetEnabled(true);
  if (eng::Animator* reaction = mArrowAnimator.Get()) reaction->SetTrigger("Reset");
}

}  // namespace gs
