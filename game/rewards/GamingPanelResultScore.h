#pragma once
// The in-battle coin counter as it shows a result: "X2" / "X3" with the multiplied sum, or "+"
// and a sum after a loss. Its animator calls X2ShowUp / X3ShowUp and then ShowFinish, and ResetShow
// when the next battle starts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace gs {

class ScalerRoller;

class GamingPanelResultScore : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }

  eng::Ref<eng::Animator> mAnimator;     // triggers "X2", "X3", "Reset"
  eng::Ref<ScalerRoller> mScalerRoller;  // told when the multiplier animation ends; may be none
  eng::Ref<eng::Text> mMoneyText;
  eng::Ref<eng::Text> mSaclerText;  // "X2", "X3", "+" or empty
  int mMoney = 0;
  int mMoneyForLose = 0;
  bool mIsForLose = false;

  // Sets the multiplier caption and the base sum, shown as it is until the animation multiplies it.
  void ShowMultiplied(const std::string& scaler, int money);
  void X2ShowUp();
  void X3ShowUp();
  void ShowFinish();
  // A new battle: no multiplier caption, the battle's own score.
  void ResetShow();

  void Awake() override;
};

}  // namespace gs
