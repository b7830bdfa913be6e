#pragma once
// The shop with its free team for a rewarded video, once per cool-down (shared with the main
// panel's free team). While its free offer is visible the grid ignores the pointer.
#include <string>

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

class ShopPanel : public eng::Component {
 public:
  static constexpr float kCheckSeconds = 3;

  eng::Ref<eng::Animator> mAnimator;  // "Show", "Hide"
  float mCurrentFreeCD = kCheckSeconds;
  eng::Ref<eng::Image> mVideoPlayIcon;
  eng::Ref<eng::Text> mVideoText;
  eng::Ref<eng::GameObject> mVideoWaitingCircle;
  eng::Ref<eng::Button> mFreeVideoPackButton;
  eng::Ref<eng::Button> mBackButton;
  eng::Color mVideoFalseColor{203.0f / 255.0f, 203.0f / 255.0f, 203.0f / 255.0f, 1};

  void ShowPanel();
  void HidePanel();
  void OnClickBack() { HidePanel(); }
  void OnHideFinish();
  bool isShowing() const;
  void UpdateInfo();
  void UpdateFreeVideoInfo();
  void OnClickVideo();
  void OnVideoPlaySuccess();
  // The free offer's caption: the cool-down's minutes left, else whether a video is ready.
  static std::string FreeCaption(bool video_ready, double seconds_left);
  // Whether the free offer was available at its last check.
  bool freeAvailable() const { return mFreeAvailable; }

  void Update() override;

 private:
  bool mFreeAvailable = false;
};

}  // namespace gs
