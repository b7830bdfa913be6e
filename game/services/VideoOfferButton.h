#pragma once
// The look every video offer keeps, refreshed each frame while its button shows: with a rewarded
// video ready the button is interactable, its waiting circle hidden and its label and icons white;
// otherwise it is not interactable, the circle shows and label and icons take mVideoFalseColor.
//
// Put it on the offer's button object and list the label and icons in mTinted. Panels that keep
// their own offer fields call ApplyVideoOfferLook from their Update instead. The six-star upgrade
// and the shop's free team use this component the same way.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/services/AdManager.h"

namespace eng {
class Button;
class GameObject;
class Graphic;
}  // namespace eng

namespace gs {

// Applies the look for `ready`; returns it.
bool ApplyVideoOfferLook(bool ready, eng::Button* button, const std::vector<eng::Graphic*>& tinted,
                         eng::GameObject* waiting_circle, const eng::Color& false_color);

class VideoOfferButton : public eng::Component {
 public:
  eng::Ref<eng::Button> mButton;                // none: the button on this object
  std::vector<eng::Ref<eng::Graphic>> mTinted;  // label and icons
  eng::Ref<eng::GameObject> mWaitingCircle;
  eng::Color mVideoFalseColor{203.0f / 255.0f, 203.0f / 255.0f, 203.0f / 255.0f, 1};
  AdManager::AdPurpose mPurpose = AdManager::AdPurpose::For_WhatEver;

  // Whether a video was ready in the last refresh.
  bool isReady() const { return mReady; }
  // Set in every frame a video was ready, until the owner clears it (the panels' mIsHasVideo).
  bool mHadVideo = false;

  void Refresh();
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  bool mReady = false;
};

}  // namespace gs
