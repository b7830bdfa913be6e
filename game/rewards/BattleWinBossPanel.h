#pragma once
// The win panel of a boss level from level 50 on. It records the win but pays no coins: the
// two-wheel roller draws a new team instead, and one reroll may be had for a rewarded video.
// Next previews the won team on the new team card and goes back to the main screen, where the
// team is created on the grid and claimed.
//
// The show animation ends by calling StartRoll(); the roller calls RollFinish() at the end of
// each roll. Each call-back and button acts once per showing.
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

class BossRoller;

class BattleWinBossPanel : public eng::Component {
 public:
  // Hidden → Showing (show animation) → Rolling → RollDone → (reroll: Rolling → RollDone) → Hidden.
  enum class State { Hidden, Showing, Rolling, RollDone };
  static constexpr float kNextDelay = 1.5f;  // seconds from next to the way back

  eng::Ref<eng::Animator> mAnimator;  // "Show", ending with the event StartRoll
  eng::Ref<BossRoller> mBossRoller;
  eng::Ref<eng::GameObject> mButtonNext;
  eng::Ref<eng::GameObject> mButtonVideo;  // the reroll offer
  eng::Ref<eng::Image> mVideoPlayIcon, mVideoCoinIcon;
  eng::Ref<eng::Text> mVideoText;
  eng::Ref<eng::GameObject> mVideoWaitingCircle;
  eng::Ref<eng::Button> mVideoButton;
  eng::Color mVideoFalseColor{203.0f / 255.0f, 203.0f / 255.0f, 203.0f / 255.0f, 1};
  bool mIsHasVideo = false;  // a video was ready at some frame while the offer was up

  void ShowUp();
  void StartRoll();
  void RollFinish();
  void OnClickVideo();
  void PlayVideoSuccess();
  void OnClickNext();
  void OnClickNextExe();
  bool isShowing() const;
  State state() const { return mState; }

  void Awake() override;
  void Update() override;

 private:
  State mState = State::Hidden;
};

}  // namespace gs
