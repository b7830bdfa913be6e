/*
 * Turns pointer events and the interactable flags into one state and pushes that state's colour to
 * the target graphic. Pointer handlers and setters change a field, then call RefreshTint, which
 * works the state out afresh through currentState. LateUpdate repeats this to pick up changes in
 * the canvas groups above.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Tests the id, not the pointer: a target that was set but is now gone does not fall back to this
// object's own Graphic.
Graphic* Button::targetGraphic() const { return mTarget.id() ? mTarget.Get() : GetComponent<Graphic>(); }

void Button::OnEnable() { RefreshTint(); }

void Button::OnDisable() {
  mPointerInside = mPointerDown = false;
  if (Graphic* g = targetGraphic(); g && mTransition == Transition::ColorTint) g->SetTint(Color(1, 1, 1, 1));
}

void Button::LateUpdate() { RefreshTint(); }

void Button::SetInteractable(bool on) {
  mInteractable = on;
  RefreshTint();
}

bool Button::IsInteractable() const {
  return mInteractable && CanvasGroup::EffectOn(gameObject()).interactable;
}

void Button::SetTransition(Transition t) {
  // Whitened here because RefreshTint does nothing under None and would leave the last tint in
  // place.
  if (t == Transition::None)
    if (Graphic* g = targetGraphic()) g->SetTint(Color(1, 1, 1, 1));
  mTransition = t;
  RefreshTint();
}

void Button::SetColors(const ColorBlock& c) {
  mColors = c;
  RefreshTint();
}

void Button::SetTargetGraphic(Graphic* g) {
  // Looked up before mTarget changes, so the graphic being let go does not keep its state tint.
  if (Graphic* old = targetGraphic(); old && old != g) old->SetTint(Color(1, 1, 1, 1));
  mTarget = Ref<Graphic>(g);
  RefreshTint();
}

Button::State Button::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  // A press dragged off the button shows as Normal, and as Pressed again if the pointer returns
  // before release.
  if (mPointerDown && mPointerInside) return State::Pressed;
  if (mPointerInside) return State::Highlighted;
  return State::Normal;
}

void Button::RefreshTint() {
  Graphic* g = targetGraphic();
  if (!g || mTransition != Transition::ColorTint) return;
  Color c = mColors.normalColor;
  switch (currentState()) {
    case State::Normal:
      c = mColors.normalColor;
      break;
    case State::Highlighted:
      c = mColors.highlightedColor;
      break;
    case State::Pressed:
      c = mColors.pressedColor;
      break;
    case State::Disabled:
      c = mColors.disabledColor;
      break;
  }
  // Alpha is scaled too: the default disabled alpha of 0.5 with a multiplier of 0.5 gives 0.25.
  const float m = mColors.colorMultiplier;
  g->SetTint(Color(c.r * m, c.g * m, c.b * m, c.a * m));
}

void Button::OnPointerEnter(PointerEventData&) {
  mPointerInside = true;
  RefreshTint();
}

void Button::OnPointerExit(PointerEventData&) {
  mPointerInside = false;
  RefreshTint();
}

void Button::OnPointerDown(PointerEventData& e) {
  if (e.button != 0) return;
  mPointerDown = true;
  RefreshTint();
}

void Button::OnPointerUp(PointerEventData& e) {
  if (e.button != 0) return;
  mPointerDown = false;
  RefreshTint();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
  mOnClick.Invoke();
}

}  // namespace eng
