#pragma once
// The chapter switcher of the main screen: hidden until the second chapter opens, then the icon of
// the chapter being played; a tap on it shows one item per chapter for a few seconds. A locked
// item shows a tip beside it instead.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/screens/UiFace.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace gs {

class MainUIChapterItem;

class MainUIChapterArea : public eng::Component {
 public:
  static constexpr const char* kHideAreaId = "MainUIChapterArea_HideArea";
  static constexpr const char* kHideTipId = "MainUIChapterArea_HideUnlockTip";
  static constexpr float kTipSeconds = 2.5f;
  static constexpr float kAreaSeconds = 3.0f;

  bool WantsUpdates() const override { return false; }

  eng::Ref<eng::Animator> mAnimator;  // "Hide", "ShowCurrent", "ShowAll", "HideAll"
  std::vector<eng::Ref<MainUIChapterItem>> mMainUIChapterItemList;
  eng::Ref<eng::RectTransform> mUnlockTipRoot;
  eng::Ref<eng::Image> mCurrentChapterIcon;
  eng::Ref<eng::Animator> mCurrentChapterAnimator;  // bool "ChangeChapter": the icon calls for attention
  // What the triggers show: the current chapter's button and the row of every chapter.
  eng::Ref<eng::GameObject> mCurrentRoot, mItemsRoot;
  eng::Ref<eng::Button> mCurrentButton;
  eng::Ref<eng::Text> mCurrentChapterText;

  void UpdateInfo();
  void OnShowChapterArea();
  void DelayHideArea(float delay_time);
  void OnHideChapterArea();
  void ShowUnLockTip(MainUIChapterItem* item);

  // Whether the row of chapters is open.
  bool isRowShowing() const;
  bool isTipShowing() const;

  void OnDestroy() override;

 private:
  void Trigger(const char* name);
};

class MainUIChapterItem : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }

  eng::Ref<MainUIChapterArea> mMainUIChapterArea;
  eng::Ref<eng::RectTransform> mRect;
  int mStageIndex = 0;
  bool mIsLocked = true;
  eng::Ref<eng::Image> mIcon;
  eng::Ref<eng::Button> mButton;
  // Faces: the chapter being played, a locked chapter, one to switch to.
  UiFace mSelectSprite{"select", {1.0f, 0.85f, 0.2f, 1}};
  UiFace mLockSprite{"lock", {0.35f, 0.37f, 0.42f, 1}};
  UiFace mUnlockSprite{"unlock", {0.2f, 0.5f, 0.9f, 1}};
  const std::string& shownFace() const { return mShownFace; }

  // "01" for the first chapter.
  std::string ChapterName() const;
  void UpdateItemInfo();
  void OnClickItem();

 private:
  std::string mShownFace;
};

}  // namespace gs
