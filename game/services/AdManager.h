#pragma once
// The one gateway to rewarded videos. Until the ad network is in, no video is ever ready: every
// offer stays greyed out and a request calls its failed callback at once.
#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace gs {

class AdManager : public eng::Component {
 public:
  enum class AdPurpose : int32_t { For_Money = 0, For_Diamond, For_Live, For_Level, For_Key, For_WhatEver };
  using Callback = std::function<void()>;

  static AdManager* mInstance;
  AdManager();
  ~AdManager() override;
  bool WantsUpdates() const override { return false; }

  bool mIsInit = false;
  std::chrono::system_clock::time_point mLastFreeVideoTime;
  Callback videoPlaySuccess, videoPlayFailed, videoPlayClose;

  bool HaveRewardVideo(AdPurpose purpose) const;
  void ShowRewardVideo(AdPurpose purpose, Callback success, Callback failed = {}, Callback close = {});

  // Whether a video is ready, false without a manager.
  static bool VideoReady(AdPurpose purpose = AdPurpose::For_WhatEver);
};

}  // namespace gs
