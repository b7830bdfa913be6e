#pragma once
// Fades and gates a whole subtree: its alpha multiplies every graphic below, `interactable`
// false disables every button below, `blocksRaycasts` false lets the pointer pass through.
#include "engine/core/Component.h"

namespace eng {

class CanvasGroup final : public Component {
 public:
  bool WantsUpdates() const override { return false; }

  float alpha() const { return mAlpha; }
  void SetAlpha(float a);  // clamped 0..1
  bool interactable() const { return mInteractable; }
  void SetInteractable(bool on) { mInteractable = on; }
  bool blocksRaycasts() const { return mBlocksRaycasts; }
  void SetBlocksRaycasts(bool on) { mBlocksRaycasts = on; }
  // Stops the groups above from affecting this subtree.
  bool ignoreParentGroups() const { return mIgnoreParentGroups; }
  void SetIgnoreParentGroups(bool on) { mIgnoreParentGroups = on; }

  // Combined effect of the live groups on `go` and above it.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const GameObject* go);

 private:
  float mAlpha = 1;
  bool mInteractable = true;
  bool mBlocksRaycasts = true;
  bool mIgnoreParentGroups = false;
};

}  // namespace eng
