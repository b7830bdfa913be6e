#pragma once
// The x1 / x2 / x3 coin roller of the result panels. "Roll" spins it; its animation calls
// SetRollNumber when the digits stop and RollFinish at its end, which pays the multiplied battle
// score. Each call-back acts once per roll: a late or repeated one does nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class Image;
}  // namespace eng

namespace gs {

class BattleLosePanel;
class BattleWinPanel;

class ScalerRoller : public eng::Component {
 public:
  enum class Phase { Idle, Rolling, Stopped, Paid, Finished };

  bool WantsUpdates() const override { return false; }

  // The digits on the roller; element 0 shows the result. A digit's picture is mNumberSprite[d-1]
  // and its caption (a Text under the image) "x" + d.
  std::vector<eng::Ref<eng::Image>> mImageList;
  std::vector<std::string> mNumberSprite{"roller_1", "roller_2", "roller_3"};
  eng::Ref<eng::Animator> mAnimator;  // trigger "Roll"
  int mNumber = 1;
  int mStartRollMoney = 0;
  eng::Ref<BattleWinPanel> mBattleWinPanel;  // exactly one of the two is set
  eng::Ref<BattleLosePanel> mBattleLosePanel;

  void StartRoll();
  void SetRollNumber();
  void RollFinish();
  void ShowFinish();
  Phase phase() const { return mPhase; }

  void Awake() override;

 private:
  void ShowDigit(size_t index, int digit);
  void TellPanel();
  Phase mPhase = Phase::Idle;
};

}  // namespace gs
