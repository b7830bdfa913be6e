#pragma once
// The one gateway to rewarded videos: starts the ad network, keeps one rewarded video loaded, tells
// the panels whether a video can be offered, shows one when the player asks and hands the outcome
// back to the asking panel through its callbacks.
//
// The network calls its handlers on its own worker thread; they only log, ask the network to load
// or post their work to the main-thread queue, so every panel callback runs on the main thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

namespace gs {

class AdManager : public eng::Component {
 public:
  enum class AdPurpose : int32_t { For_Money = 0, For_Diamond, For_Live, For_Level, For_Key, For_WhatEver };
  using Callback = std::function<void()>;
  // Seconds between a failed load and the next attempt.
  static constexpr float kReloadSeconds = 3.0f;

  static AdManager* mInstance;
  AdManager();
  ~AdManager() override;

  bool mIsInit = false;
  std::string mAdUnitRW;  // the rewarded unit id (setting ads.rewardedUnitId)
  std::chrono::system_clock::time_point mLastFreeVideoTime;
  Callback videoPlaySuccess, videoPlayFailed, videoPlayClose;
  eng::Ref<eng::Text> mDebugText;

  bool HaveRewardVideo(AdPurpose purpose) const;
  void ShowRewardVideo(AdPurpose purpose, Callback success, Callback failed = {}, Callback close = {});
  void RequestRewardVideo();
  void ShowTestSuite();

  // Whether a video is ready, false without a manager.
  static bool VideoReady(AdPurpose purpose = AdPurpose::For_WhatEver);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Main-thread halves of the network's events.
  void OnInitialized();
  void OnLoadFailed();
  void OnRewardReceived();
  void OnHidden();

  // When the next load is due after a failed one (unscaled seconds), < 0 for none. Our own
  // timer, not a tween: the way to the next battle kills every tween, and a retry lost there
  // left the game without videos for the rest of the session.
  double mReloadAt = -1;
};

}  // namespace gs
