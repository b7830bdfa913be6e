/*
 * Asks AdManager for readiness on each refresh and rewrites the whole look from the answer,
 * whether or not it changed.
 */
#include "game/services/VideoOfferButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace gs {

bool ApplyVideoOfferLook(bool ready, eng::Button* button, const std::vector<eng::Graphic*>& tinted,
                         eng::GameObject* waiting_circle, const eng::Color& false_color) {
  const eng::Color tint = ready ? eng::Color(1, 1, 1, 1) : false_color;
  if (button) button->SetInteractable(ready);
  if (waiting_circle) waiting_circle->SetActive(!ready);
  for (eng::Graphic* g : tinted)
    if (g) g->SetColor(tint);
  return ready;
}

void VideoOfferButton::Refresh() {
  eng::Button* button = mButton.Get();
  // The fallback isn't stored in mButton; if it is null too, ApplyVideoOfferLook skips the button.
  if (!button) button = gameObject()->GetComponent<eng::Button>();
  std::vector<eng::Graphic*> tinted;
  tinted.reserve(mTinted.size());
  for (const auto& ref : mTinted) tinted.push_back(ref.Get());
  mReady = ApplyVideoOfferLook(AdManager::VideoReady(mPurpose), button, tinted, mWaitingCircle.Get(),
                               mVideoFalseColor);
  // Not lowered when the video goes away, so mReady can be false while this is still true.
  if (mReady) mHadVideo = true;
}

}  // namespace gs
