#pragma once
// Showing and hiding a small panel of the main screen through its animator: "Show" on the way in;
// "Hide" on the way out, whose clip ends in the event "OnHideFinish". Without an animator the
// panel goes at once.
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace gs::panel_show {

// The hide clip's end calls `on_hide_finish` (once, whoever showed the panel).
inline void WireHideFinish(eng::Component* panel, eng::Animator* animator,
                           const std::function<void()>& on_hide_finish) {
  animator->UnregisterEvents(panel);
  animator->RegisterEvent("OnHideFinish", on_hide_finish, panel);
}

inline void Show(eng::Component* panel, eng::Animator* animator,
                 const std::function<void()>& on_hide_finish) {
  panel->gameObject()->SetActive(true);
  if (!animator) return;
  WireHideFinish(panel, animator, on_hide_finish);
  animator->SetTrigger("Show");
}

inline void Hide(eng::Component* panel, eng::Animator* animator,
                 const std::function<void()>& on_hide_finish) {
  if (!panel->gameObject()->activeSelf()) return;
  if (animator && animator->gameObject()->activeInHierarchy()) {
    WireHideFinish(panel, animator, on_hide_finish);
    animator->SetTrigger("Hide");
  } else {
    on_hide_finish();
  }
}

}  // namespace gs::panel_show
