/*
 * Trades a reward video for a start arrow at rest, and switches the time scale directly. Of the
 * three callbacks given to the ad manager only success has an effect: it hides the offer button
 * and fixes the arrow.
 */
#include "game/screens/MainPanelVideoArea.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/battle/BattleArrow.h"
#include "game/battle/BattleManager.h"
#include "game/rewards/MainUIHub.h"
#include "game/screens/MainPanel.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"

namespace gs {

void MainPanelVideoArea::OnClickPerfect() {
  AdManager* ads = AdManager::mInstance;
  if (!ads) return;
  attribution::SetVideoWhere("Perfect");
  // The callbacks may run after this object is gone, so they ask the Ref and do nothing on null.
  eng::Ref<MainPanelVideoArea> self(this);
  ads->ShowRewardVideo(
      AdManager::AdPurpose::For_WhatEver,
      [self] {
        if (MainPanelVideoArea* a = self.Get()) a->VideoPerfectSuccess();
      },
      [self] {
        if (MainPanelVideoArea* a = self.Get()) a->VideoPerfectFailed();
      },
      [self] {
        if (MainPanelVideoArea* a = self.Get()) a->VideoPerfectClose();
      });
}

void MainPanelVideoArea::VideoPerfectSuccess() {
  if (MainUIHub* ui = MainUIHub::Current())
    if (MainPanel* main = ui->mMainPanel.Get())
      if (eng::GameObject* perfect = main->mPrefectBtn.Get()) perfect->SetActive(false);
  BattleManager* battle = BattleManager::mInstance;
  BattleArrow* arrow = battle ? battle->mBattleArrow.Get() : nullptr;
  if (!arrow) return;
  // The swing must stop first, or the animator would overwrite the rotation set next.
  if (eng::Animator* swing = arrow->mAnimator.Get()) swing->SetEnabled(false);
  if (eng::Transform* t = arrow->mArrow.Get()) t->SetLocalRotation(eng::Quat(1, 0, 0, 0));
}

// A battle at the toggle's 1.6 counts as fast and drops to 1, while 1 goes to 2; mIs2XSpeed does
// not change.
void MainPanelVideoArea::OnClickX2() { eng::Time::SetTimeScale(eng::Time::timeScale() > 1.5f ? 1.0f : 2.0f); }

}  // namespace gs
