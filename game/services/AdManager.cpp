#include "game/services/AdManager.h"

#include "engine/platform/Clock.h"

namespace gs {

AdManager* AdManager::mInstance = nullptr;

AdManager::AdManager() : mLastFreeVideoTime(eng::Clock::Now()) { mInstance = this; }
AdManager::~AdManager() {
  if (mInstance == this) mInstance = nullptr;
}

// No ad network yet: never initialised, so nothing is ever ready.
bool AdManager::HaveRewardVideo(AdPurpose) const { return false; }

void AdManager::ShowRewardVideo(AdPurpose, Callback success, Callback failed, Callback close) {
  videoPlaySuccess = std::move(success);
  videoPlayFailed = std::move(failed);
  videoPlayClose = std::move(close);
  if (videoPlayFailed) videoPlayFailed();
}

bool AdManager::VideoReady(AdPurpose purpose) { return mInstance && mInstance->HaveRewardVideo(purpose); }

}  // namespace gs
