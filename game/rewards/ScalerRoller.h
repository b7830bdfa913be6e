#pragma once
// The x1 / x2 / x3 coin wheel of the result panels. "Roll" spins it: a light runs over the three
// faces until its animation calls SetRollNumber, where it stops on the multiplier that will be
// paid; RollFinish at its end pays the multiplied battle score, shows the "+N" on the card and
// sends coins flying to the score counter. Each call-back acts once per roll: a late or repeated
// one does nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace gs {

class BattleLosePanel;
class BattleWinPanel;

class ScalerRoller : public eng::Component {
 public:
  enum class Phase { Idle, Rolling, Stopped, Paid, Finished };

  // The wheel's faces x1, x2, x3 in order; the lit one is the light's (and, stopped, the paid one).
  std::vector<eng::Ref<eng::Image>> mImageList;
  std::vector<std::string> mNumberSprite{"roller_1", "roller_2", "roller_3"};
  eng::Color mLitColor{1.0f, 0.85f, 0.2f, 1};
  eng::Color mDimColor{0.45f, 0.47f, 0.55f, 1};
  eng::Ref<eng::RectTransform> mMarker;  // the frame around the lit face
  eng::Ref<eng::Text> mRewardText;       // "+N": the score, then what was paid
  eng::Ref<eng::Text> mPaidText;         // "40 x3" under it once paid, hidden while turning
  // Coin pictures that fly from the card to the score counter once the coins are paid.
  std::vector<eng::Ref<eng::RectTransform>> mFlyingCoins;
  static constexpr float kFaceStep = 0.08f;  // seconds per face while the wheel turns
  eng::Ref<eng::Animator> mAnimator;         // trigger "Roll"
  int mNumber = 1;
  int mStartRollMoney = 0;
  eng::Ref<BattleWinPanel> mBattleWinPanel;  // exactly one of the two is set
  eng::Ref<BattleLosePanel> mBattleLosePanel;

  void StartRoll();
  void SetRollNumber();
  void RollFinish();
  void ShowFinish();
  // The card as the panel opens: the battle's score, the wheel still.
  void ShowScore();
  // A video multiplied the pay by `factor`: the card says so and more coins fly.
  void ShowVideoPay(int factor);
  Phase phase() const { return mPhase; }

  int litFace() const { return mLitFace; }  // 1..3, 0 before the first roll

  void Awake() override;
  void Update() override;

 private:
  void Light(int face);
  void SendCoins();
  void TellPanel();
  Phase mPhase = Phase::Idle;
  int mLitFace = 0;
  float mSpin = 0;
};

}  // namespace gs
