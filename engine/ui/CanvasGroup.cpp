/*
 * Folds the live groups on an object and its ancestors into one effect: alphas multiply, and each
 * flag stays true only if all of them allow it.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace eng {

void CanvasGroup::SetAlpha(float a) {
  if (std::isfinite(a)) mAlpha = std::clamp(a, 0.0f, 1.0f);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* go) {
  Effect e;
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      e.alpha *= g->mAlpha;
      e.interactable = e.interactable && g->mInteractable;
      e.blocksRaycasts = e.blocksRaycasts && g->mBlocksRaycasts;
      // Only noted here, so the remaining groups on this object still count.
      stop = stop || g->mIgnoreParentGroups;
    }
    if (stop) break;
  }
  return e;
}

}  // namespace eng
