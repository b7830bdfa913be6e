/*
 * Keeps one process-wide list of animators and steps each usable one when AfterLateUpdate runs,
 * handing it scaled or unscaled time by its update mode. Registration goes straight to that list,
 * so it works even before a system is installed. Removal during a walk only blanks the slot, and
 * the outermost walk compacts the list once it ends.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"

namespace eng {

namespace {
struct Registry {
  std::vector<Animator*> animators;  // creation order; null while a walk runs over a freed one
  int walking = 0;
  bool holes = false;
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

AnimatorSystem* AnimatorSystem::Install(Engine& engine) {
  if (AnimatorSystem* s = engine.GetSubsystem<AnimatorSystem>()) return s;
  return engine.AddSubsystem(std::make_unique<AnimatorSystem>());
}

void AnimatorSystem::Register(Animator* animator) { registry().animators.push_back(animator); }

void AnimatorSystem::Unregister(Animator* animator) {
  Registry& r = registry();
  auto it = std::find(r.animators.begin(), r.animators.end(), animator);
  if (it == r.animators.end()) return;
  if (r.walking > 0) {
    *it = nullptr;
    r.holes = true;
  } else {
    r.animators.erase(it);
  }
}

void AnimatorSystem::AfterLateUpdate(float dt, float unscaled_dt) {
  Registry& r = registry();
  ++r.walking;
  // The count is fixed up front and slots are reached by index, because a Step may register an
  // animator and make the vector reallocate.
  const size_t n = r.animators.size();
  for (size_t i = 0; i < n; ++i) {
    Animator* a = r.animators[i];
    if (!a || a->IsDestroyed() || !a->isActiveAndEnabled()) continue;
    a->Step(a->updateMode() == Animator::UpdateMode::Unscaled ? unscaled_dt : dt);
  }
  if (--r.walking == 0 && r.holes) {
    std::erase(r.animators, nullptr);
    r.holes = false;
  }
}

}  // namespace eng
