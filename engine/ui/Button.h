#pragma once
// A clickable element: press and release on it while it is interactable fires onClick. Its
// target graphic (by default the Graphic on the same object) is tinted by state — normal,
// highlighted (hovered), pressed, disabled. The tint changes at once (no cross-fade), so
// headless runs and screenshots see the state of the frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Graphic;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1;
};

class Button : public Component,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  enum class Transition : uint8_t { None, ColorTint };
  enum class State : uint8_t { Normal, Highlighted, Pressed, Disabled };

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;  // keeps the tint in step with canvas groups

  bool interactable() const { return mInteractable; }
  void SetInteractable(bool on);
  // Own flag and every canvas group above allowing interaction.
  bool IsInteractable() const;

  Transition transition() const { return mTransition; }
  void SetTransition(Transition t);
  const ColorBlock& colors() const { return mColors; }
  void SetColors(const ColorBlock& c);
  // The graphic tinted by state; unless set, the Graphic on the button's own object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);

  UiEvent& onClick() { return mOnClick; }
  State currentState() const;

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void RefreshTint();

  bool mInteractable = true;
  Transition mTransition = Transition::ColorTint;
  ColorBlock mColors;
  Ref<Graphic> mTarget;
  UiEvent mOnClick;
  bool mPointerInside = false;
  bool mPointerDown = false;
};

}  // namespace eng
