/*
 * Offers a free team for a rewarded video, limited by a cool-down. UpdateFreeVideoInfo works out
 * the time left and sets the button and caption; it runs on showing, on a timer in Update and
 * after a reward. A finished video stamps the time, saves, places a team on the board, shows it on
 * the team card and closes the panel.
 */
#include "game/screens/ShopPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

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
  // mCurrentFreeCD is the wait until the next check of the offer, not the video cool-down itself.
  mCurrentFreeCD -= eng::Time::deltaTime();
  if (mCurrentFreeCD > 0) return;
  mCurrentFreeCD = kCheckSeconds;
  UpdateFreeVideoInfo();
}

void ShopPanel::UpdateFreeVideoInfo() {
  const AdManager* ads = AdManager::mInstance;
  const ConfigManager* cfg = ConfigManager::mInstance;
  // One hour stands in when there is no config.
  const double cd = cfg ? cfg->mAdCDInSecond : 3600.0;
  const bool video = ads && ads->HaveRewardVideo(AdManager::AdPurpose::For_WhatEver);
  // A clock set back counts as a fresh cool-down, never as more than one.
  const double left =
      ads ? std::clamp(
                cd - std::chrono::duration<double>(eng::Clock::Now() - ads->mLastFreeVideoTime).count(), 0.0,
                cd)
          : cd;
  const bool available = video && left <= 0;
  mFreeAvailable =
      ApplyVideoOfferLook(available, mFreeVideoPackButton.Get(), {mVideoText.Get(), mVideoPlayIcon.Get()},
                          mVideoWaitingCircle.Get(), mVideoFalseColor);
  if (eng::Text* caption = mVideoText.Get()) caption->SetText(FreeCaption(video, left));
}

// Rounds up, so 61 seconds reads "2 min" and the last seconds read "1 min" rather than 0. The
// cool-down caption takes precedence over the video's state.
std::string ShopPanel::FreeCaption(bool video_ready, double seconds_left) {
  if (seconds_left > 0) return fmt::format("Free in {} min", static_cast<int>(std::ceil(seconds_left / 60)));
  return video_ready ? "Free team" : "Video loading";
}

void ShopPanel::OnClickVideo() {
  AdManager* ads = AdManager::mInstance;
  if (!ads) return;
  attribution::SetVideoWhere("ShopFreeDraw");
  // The reward arrives through a callback, so the panel is looked up again then and skipped if it
  // is gone.
  eng::Ref<ShopPanel> self(this);
  ads->ShowRewardVideo(AdManager::AdPurpose::For_WhatEver, [self] {
    if (ShopPanel* p = self.Get()) p->OnVideoPlaySuccess();
  });
}

void ShopPanel::OnVideoPlaySuccess() {
  // Stamped before UpdateInfo below, which would otherwise still compute the offer from the
  // previous video's time.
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
