/*
 * Holds the state machine shared by result panels: Hidden, Showing, Rolling, RollDone, then Hidden
 * again. Derived panels call BeginShow, EndRoll and BeginLeave, while an animator event calls
 * StartRoll in between. Each step checks mState and refuses to run out of order, so repeated
 * clicks and events have no effect. The video offer is refreshed while the panel is up, but can be
 * taken only in RollDone.
 */
#include "game/rewards/BattleResultPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/GamingPanelResultScore.h"
#include "game/rewards/MainUIHub.h"
#include "game/rewards/ScalerRoller.h"
#include "game/rewards/WinRewards.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"

namespace gs {

namespace {
GamingPanel* Hud() { return MainUIHub::Current() ? MainUIHub::Current()->mGamingPanel.Get() : nullptr; }
void SetShown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

void BattleResultPanel::Awake() {
  // Until StartRoll runs, the panel stays in Showing with both buttons hidden.
  if (eng::Animator* a = mAnimator.Get())
    a->RegisterEvent(
        "StartRoll", [this] { StartRoll(); }, this);
}

// Covers a panel switched off at any stage; otherwise BeginShow would refuse the next battle's
// result.
void BattleResultPanel::OnDisable() { mState = State::Hidden; }

bool BattleResultPanel::BeginShow() {
  if (mState != State::Hidden) return false;
  gameObject()->SetActive(true);
  mState = State::Showing;
  SetShown(mButtonNext, false);
  SetShown(mButtonVideo, false);
  if (ScalerRoller* roller = mScalerRoller.Get()) {
    roller->gameObject()->SetActive(true);
    roller->ShowScore();
  }
  // StartRoll switched the animator off during the previous showing.
  if (eng::Animator* a = mAnimator.Get()) a->SetEnabled(true);
  if (GamingPanel* hud = Hud())
    if (GamingPanelResultScore* counter = hud->mGamingPanelResultScore.Get())
      if (eng::Animator* a = counter->mAnimator.Get()) a->SetEnabled(true);
  return true;
}

void BattleResultPanel::StartRoll() {
  if (mState != State::Showing) return;
  mState = State::Rolling;
  if (ScalerRoller* roller = mScalerRoller.Get()) roller->StartRoll();
  if (eng::Animator* a = mAnimator.Get()) a->SetEnabled(false);
  if (MainUIHub* ui = MainUIHub::Current()) ui->SetTargetFrameRate(MainUIHub::FrameRateType::ui);
}

bool BattleResultPanel::EndRoll() {
  // False tells the caller that no roll was running.
  if (mState != State::Rolling) return false;
  mState = State::RollDone;
  SetShown(mButtonNext, true);
  SetShown(mButtonVideo, true);
  return true;
}

bool BattleResultPanel::BeginLeave() {
  if (mState != State::RollDone) return false;
  // Hidden takes effect at once, not when the hide animation ends, so Update stops refreshing the
  // offer and a late video reward is dropped.
  mState = State::Hidden;
  if (eng::Animator* a = mAnimator.Get()) {
    a->SetEnabled(true);
    a->SetTrigger("Hide");
  }
  return true;
}

void BattleResultPanel::HideBackButton() {
  if (GamingPanel* hud = Hud())
    if (eng::GameObject* back = hud->mBackButton.Get()) back->SetActive(false);
  // Starts the record afresh for this showing; Update sets it again.
  mIsHasVideo = false;
}

void BattleResultPanel::Update() {
  if (mState == State::Hidden) return;
  const bool ready = RefreshVideoOffer(mVideoButton.Get(), mVideoText.Get(), mVideoCoinIcon.Get(),
                                       mVideoPlayIcon.Get(), mVideoWaitingCircle.Get(), mVideoFalseColor);
  // Latched: it stays true even if the video stops being ready later, so it tells whether one was
  // on offer at some point.
  if (ready) mIsHasVideo = true;
}

void BattleResultPanel::OnClickVideo() {
  if (mState != State::RollDone) return;
  AdManager* ads = AdManager::mInstance;
  if (!ads) return;
  attribution::SetVideoWhere(VideoWhere());
  // The callback holds a reference instead of the raw pointer, as the panel may be destroyed
  // before the video ends.
  eng::Ref<BattleResultPanel> self(this);
  ads->ShowRewardVideo(AdManager::AdPurpose::For_Money, [self] {
    BattleResultPanel* p = self.Get();
    // Checked again because the player may have left the panel in the meantime; the score is then
    // not multiplied.
    if (!p || p->mState != State::RollDone) return;
    SetShown(p->mButtonVideo, false);
    if (GamingPanel* hud = Hud()) hud->VideoPlaySuccess();
    if (ScalerRoller* roller = p->mScalerRoller.Get()) roller->ShowVideoPay(GamingPanel::kVideoFactor);
  });
}

}  // namespace gs
