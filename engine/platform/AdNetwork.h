#pragma once
// The rewarded-video network: our own simulated mediation service. It answers on its own worker
// thread, like a phone's ad service would: set the key, initialise, load a rewarded unit, ask
// whether it is ready, show it, open the test view; every outcome comes back as an event called on
// the worker thread. Handlers must not touch game state there: they post to MainThreadDispatcher.
//
// Its behaviour comes from settings (ads.*) and a generator seeded from the engine's seed: the time
// to initialise, the load latency, the fill rate (a load that finds no video fails with kNoFill),
// the failure rate of a show, the video length and the end card after it. Time is the engine's
// unscaled clock (virtual in headless runs). Every frame the main thread hands the worker the time
// and waits until it has answered, so the same seed and input give the same events in the same
// frames, in the window as headless.
//
// A shown video is a full-screen overlay (AdVideoOverlay) with a countdown and a close button.
// Closing it before the countdown ends gives "hidden" only; watching to the end gives "reward
// received", then "hidden" when the player closes the end card or it closes by itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace eng {

struct AdNetworkConfig {
  double initSeconds = 1.0;     // from Initialize() to the initialised event
  double loadSeconds = 2.0;     // from a load request to loaded / load failed
  double fillRate = 0.9;        // chance that a load finds a video
  double failRate = 0.05;       // chance that a ready video fails to display
  double videoSeconds = 15.0;   // length of a video, the countdown to the reward
  double endCardSeconds = 2.0;  // the end card closes by itself after this
  std::string rewardLabel = "coins";
  int rewardAmount = 1;
  uint64_t seed = 1;

  // ads.initSeconds, ads.loadSeconds, ads.fillRate, ads.failRate, ads.videoSeconds,
  // ads.endCardSeconds; rates are clamped to 0..1, times to 0..3600, a missing or non-number value
  // keeps the default.
  static AdNetworkConfig FromSettings(uint64_t seed);
};

// Error codes of the load-failed and failed-to-display events.
enum AdError : int {
  kAdNotInitialised = -1,
  kAdInvalidUnit = -2,
  kAdNoFill = 204,
  kAdNotReady = -20,
  kAdDisplayFailed = -21,
  kAdAlreadyShowing = -22,
};

// Called on the worker thread. Any may be empty.
struct AdNetworkEvents {
  std::function<void()> onInitialized;
  std::function<void(const std::string& unit)> onRewardedLoaded;
  std::function<void(const std::string& unit, int error)> onRewardedLoadFailed;
  std::function<void(const std::string& unit, int error)> onRewardedDisplayFailed;
  std::function<void(const std::string& unit)> onRewardedDisplayed;
  std::function<void(const std::string& unit)> onRewardedClicked;
  std::function<void(const std::string& unit)> onRewardedHidden;
  std::function<void(const std::string& unit, const std::string& label, int amount)> onRewardReceived;
};

class AdNetwork : public Subsystem {
 public:
  // Install once per Engine, before the game asks for videos. Without an installed network nothing
  // initialises and no video is ever ready.
  static AdNetwork* Install(Engine& engine, const AdNetworkConfig& config);
  static AdNetwork* Instance();
  explicit AdNetwork(const AdNetworkConfig& config);
  ~AdNetwork() override;

  // Key formats: 86 letters, digits, '-' or '_'; a unit id is 16 lower-case hex digits.
  static bool IsValidSdkKey(std::string_view key);
  static bool IsValidUnitId(std::string_view unit);

  // Main thread. Handlers replace the earlier ones; safe while the worker runs.
  void SetEvents(AdNetworkEvents events);
  // False (and nothing kept) for a malformed key. The key is never logged.
  bool SetSdkKey(std::string_view key);
  // Reports onInitialized after initSeconds; without a good key it never does (logged once).
  void Initialize();
  bool IsInitialized() const;
  void LoadRewarded(std::string_view unit);
  bool IsRewardedReady(std::string_view unit) const;
  void ShowRewarded(std::string_view unit);
  // The mediation test view: the network's state and settings in an overlay (logged headless).
  void ShowTestSuite();
  bool IsShowingVideo() const;
  bool IsTestSuiteShown() const;

  // Called by the overlay's close button (main thread).
  void CloseVideo();
  void CloseTestSuite();
  // Called by the overlay's picture (main thread).
  void ClickVideo();

  const AdNetworkConfig& config() const { return mConfig; }

  // Subsystem: hands the worker the frame's time and waits for its answer.
  void AfterLateUpdate(float dt, float unscaled_dt) override;

  struct Impl;

 private:
  AdNetworkConfig mConfig;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace eng
