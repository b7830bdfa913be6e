#include "game/screens/ShopPanel.h"

#include <chrono>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeam.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/ConfigManager.h"
#include "game/core/StringManager.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/MainUIHub.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/PanelShow.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/VideoOfferButton.h"

namespace gs {

void ShopPanel::ShowPanel() {
  panel_show::Show(this, mAnimator.Get(), [this] { OnHideFinish(); });
  UpdateInfo();
}

void ShopPanel::HidePanel() {
  panel_show::Hide(this, mAnimator.Get(), [this] { OnHideFinish(); });
}
void ShopPanel::OnHideFinish() { gameObject()->SetActive(false); }
bool ShopPanel::isShowing() const { return gameObject()->activeSelf(); }
void ShopPanel::UpdateInfo() { UpdateFreeVideoInfo(); }

void ShopPanel::Update() {
  mCurrentFreeCD -= eng::Time::deltaTime();
  if (mCurrentFreeCD > 0) return;
  mCurrentFreeCD = kCheckSeconds;
  UpdateFreeVideoInfo();
}

void ShopPanel::UpdateFreeVideoInfo() {
  const AdManager* ads = AdManager::mInstance;
  const ConfigManager* cfg = ConfigManager::mInstance;
  const double cd = cfg ? cfg->mAdCDInSecond : 3600.0;
  bool available = ads && ads->HaveRewardVideo(AdManager::AdPurpose::For_WhatEver);
  if (available) {
    const std::chrono::duration<double> since = eng::Clock::Now() - ads->mLastFreeVideoTime;
    available = since.count() >= cd;
  }
  mFreeAvailable =
      ApplyVideoOfferLook(available, mFreeVideoPackButton.Get(), {mVideoText.Get(), mVideoPlayIcon.Get()},
                          mVideoWaitingCircle.Get(), mVideoFalseColor);
}

void ShopPanel::OnClickVideo() {
  AdManager* ads = AdManager::mInstance;
  if (!ads) return;
  attribution::SetVideoWhere("ShopFreeDraw");
  eng::Ref<ShopPanel> self(this);
  ads->ShowRewardVideo(AdManager::AdPurpose::For_WhatEver, [self] {
    if (ShopPanel* p = self.Get()) p->OnVideoPlaySuccess();
  });
}

void ShopPanel::OnVideoPlaySuccess() {
  if (AdManager* ads = AdManager::mInstance) ads->mLastFreeVideoTime = eng::Clock::Now();
  account::Set(key::kLastFreeVideoDate, StringManager::getDateString());
  account::Save();
  MainUIHub* ui = MainUIHub::Current();
  GetTeamPanel* card = ui ? ui->mGetTeamPanel.Get() : nullptr;
  if (card) card->mWhere = "ShopVideo";
  // A full board hands out nothing; the cool-down has started all the same.
  RobotTeam* team = RobotGridManager::mInstance ? RobotGridManager::mInstance->GetARobotTeam() : nullptr;
  if (card && team) card->GetTeam(team, true);
  UpdateInfo();
  if (ui) ui->UpdateMainPanelInfo();
  HidePanel();
}

}  // namespace gs
