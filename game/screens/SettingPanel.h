#pragma once
// Sound and vibration switches, remembered in the save, and the version caption. A hidden button
// over the caption opens the ad network's test view after eleven quick taps.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/screens/UiFace.h"

namespace eng {
class Animator;
class Button;
class Image;
class Text;
}  // namespace eng

namespace gs {

class SettingPanel : public eng::Component {
 public:
  static constexpr float kQuickTapSeconds = 0.3f;
  static constexpr int kTestViewTaps = 9;  // the count must pass this

  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Animator> mAnimator;  // "Show", "Hide"
  eng::Ref<eng::Image> mAudioIcon, mVibrateIcon;
  eng::Ref<eng::Text> mAudioText, mVibrateText;
  UiFace mAudioOnSprite{"on", {0.25f, 0.75f, 0.35f, 1}}, mAudioOffSprite{"off", {0.45f, 0.45f, 0.5f, 1}};
  UiFace mVibrateOnSprite{"on", {0.25f, 0.75f, 0.35f, 1}}, mVibrateOffSprite{"off", {0.45f, 0.45f, 0.5f, 1}};
  eng::Ref<eng::Text> mVersion;
  eng::Ref<eng::Button> mBackButton, mAudioButton, mVibrateButton, mADTestButton;
  float mLastClickTime = 0;
  int mClickCount = 0;

  void ShowPanel();
  void HidePanel();
  void OnClickBack() { HidePanel(); }
  void OnHideFinish();
  void OnClickSound();
  void OnClickVibrate();
  void OnClickADTest();
  bool isShowing() const;
  // The face each switch shows ("on" / "off").
  const std::string& audioFace() const { return mAudioFace; }
  const std::string& vibrateFace() const { return mVibrateFace; }

 private:
  void UpdateFaces();
  std::string mAudioFace, mVibrateFace;
};

}  // namespace gs
