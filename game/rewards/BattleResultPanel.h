#pragma once
// What the win and lose panels share: the show animation that ends by starting the coin roller,
// the next button and the video offer that appear once the roll is over, and the panel's state,
// which makes every animation call-back and button act once per showing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace gs {

class ScalerRoller;

class BattleResultPanel : public eng::Component {
 public:
  // Hidden → Showing (show animation) → Rolling → RollDone (next and video visible) → Hidden.
  enum class State { Hidden, Showing, Rolling, RollDone };

  eng::Ref<eng::Animator> mAnimator;  // "Show", "Hide"; "Show" ends with the event StartRoll
  eng::Ref<ScalerRoller> mScalerRoller;
  eng::Ref<eng::GameObject> mButtonNext;
  eng::Ref<eng::GameObject> mButtonVideo;
  eng::Ref<eng::Button> mVideoButton;
  eng::Ref<eng::Text> mVideoText;
  eng::Ref<eng::Image> mVideoCoinIcon;
  eng::Ref<eng::Image> mVideoPlayIcon;
  eng::Ref<eng::GameObject> mVideoWaitingCircle;
  eng::Color mVideoFalseColor{203.0f / 255.0f, 203.0f / 255.0f, 203.0f / 255.0f, 1};
  bool mIsHasVideo = false;  // a video was ready at some frame since the panel was shown

  State state() const { return mState; }
  void StartRoll();
  void OnClickVideo();
  void OnClickBack() {}

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 protected:
  // Shows the panel with its roller, buttons hidden, animators on; false when already showing.
  bool BeginShow();
  // Shows the next button and the video offer; false unless the roll was running.
  bool EndRoll();
  // The next button acts once per showing: false unless the roll is over.
  bool BeginLeave();
  void HideBackButton();
  virtual const char* VideoWhere() const = 0;

 private:
  State mState = State::Hidden;
};

}  // namespace gs
