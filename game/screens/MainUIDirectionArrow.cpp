/*
 * Each frame with a battle manager present, reads the battle arrow's z rotation and places the
 * mark at the matching x between the two limits.
 */
#include "game/screens/MainUIDirectionArrow.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleArrow.h"
#include "game/battle/BattleManager.h"

namespace gs {

// Not clamped: angles beyond 90 either way land outside the limits. With limits 100 and 500, 45
// gives 200, and 315 becomes -45 and gives 400.
float MainUIDirectionArrow::MarkX(float a, float x0, float x1) {
  if (a > 180) a -= 360;
  return x0 + (1 - (a / 90 + 1) / 2) * (x1 - x0);
}

void MainUIDirectionArrow::Update() {
  if (BattleManager::mInstance) UpdateArrow();
}

void MainUIDirectionArrow::UpdateArrow() {
  const BattleManager* battle = BattleManager::mInstance;
  const BattleArrow* arrow = battle ? battle->mBattleArrow.Get() : nullptr;
  const eng::Transform* mark = arrow ? arrow->mArrow.Get() : nullptr;
  eng::RectTransform* rect = mArrowRect.Get();
  eng::RectTransform* l0 = mLimitRect0.Get();
  eng::RectTransform* l1 = mLimitRect1.Get();
  // Any missing piece leaves the mark where it stood.
  if (!mark || !rect || !l0 || !l1) return;
  const float x =
      MarkX(mark->localEulerAngles().z, l0->transform()->position().x, l1->transform()->position().x);
  eng::Vec3 p = rect->transform()->position();
  p.x = x;
  rect->transform()->SetPosition(p);
}

}  // namespace gs
