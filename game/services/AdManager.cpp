/*
 * Drives rewarded videos from loading to the caller's callbacks. Start registers the network
 * handlers and starts the network; once it reports ready, a first video is loaded, and another is
 * requested each time one is hidden. ShowRewardVideo stores the three callbacks, which
 * OnRewardReceived and OnHidden later call from the main-thread queue. A failed load sets a due
 * time that Update watches.
 */
#include "game/services/AdManager.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/log/Log.h"
#include "engine/core/settings/Settings.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Clock.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/ui/Text.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BackgroundMusic.h"
#include "game/core/BattleTable.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetMsgManager.h"

namespace gs {

AdManager* AdManager::mInstance = nullptr;

namespace {

std::string CurrentLevel() {
  return std::to_string(BattleTable::mInstance ? BattleTable::mInstance->mLevel : 1);
}
std::string VideoWhere() {
  return AttributionManager::mInstance ? AttributionManager::mInstance->mVideoWhere : "";
}

// Runs on the main thread at the frame's end, while the manager still lives.
template <class Fn>
void OnMain(eng::Ref<AdManager> self, Fn fn) {
  // The reference is checked when the queued work runs, not when it is posted, so an event that
  // arrives around the manager's destruction is dropped.
  eng::MainThreadDispatcher::Post([self, fn] {
    if (AdManager* m = self.Get()) fn(*m);
  });
}

}  // namespace

// The free-video time starts at construction, so a cool-down measured from it begins with the
// manager.
AdManager::AdManager() : mLastFreeVideoTime(eng::Clock::Now()) { mInstance = this; }
AdManager::~AdManager() {
  if (mInstance == this) mInstance = nullptr;
}

void AdManager::Start() {
  mIsInit = false;
  const std::string unit = eng::Settings::GetString("ads.rewardedUnitId");
  if (eng::AdNetwork::IsValidUnitId(unit)) {
    mAdUnitRW = unit;
  } else {
    // An empty unit id is what RequestRewardVideo and the display-failed handler test before
    // loading, so a bad setting causes no load requests.
    mAdUnitRW.clear();
    eng::Log::Critical(
        "settings: ads.rewardedUnitId must be 16 lower-case hexadecimal characters (it has {}); no video "
        "will load",
        unit.size());
  }
  eng::AdNetwork* sdk = eng::AdNetwork::Instance();
  if (!sdk) return;

  const eng::Ref<AdManager> self(this);
  eng::AdNetworkEvents events;
  events.onInitialized = [self] { OnMain(self, [](AdManager& m) { m.OnInitialized(); }); };
  events.onRewardedLoaded = [](const std::string& unit_id) {
    eng::Log::Warn("OnRewardedAdLoadedEvent{}", unit_id);
  };
  events.onRewardedLoadFailed = [self](const std::string&, int error) {
    OnMain(self, [](AdManager& m) { m.OnLoadFailed(); });
    eng::Log::Warn("OnRewardedAdFailedEvent:{}", error);
  };
  // Loads again at once; the caller's request is dropped and the music keeps its volume.
  events.onRewardedDisplayFailed = [sdk, unit_id = mAdUnitRW](const std::string&, int) {
    // The handler has its own copy of the unit id and does not touch the manager from the
    // network's thread.
    if (!unit_id.empty()) sdk->LoadRewarded(unit_id);
  };
  events.onRewardedDisplayed = [](const std::string&) {};
  events.onRewardedClicked = [](const std::string&) {};
  events.onRewardedHidden = [self](const std::string&) { OnMain(self, [](AdManager& m) { m.OnHidden(); }); };
  events.onRewardReceived = [self](const std::string&, const std::string&, int) {
    OnMain(self, [](AdManager& m) { m.OnRewardReceived(); });
  };
  // The handlers go in before Initialize, so the initialized event, which triggers the first load,
  // cannot come too early for them.
  sdk->SetEvents(std::move(events));

  if (!sdk->SetSdkKey(eng::Settings::GetString("ads.appKey"))) {
    eng::Log::Critical(
        "settings: ads.appKey must be 86 letters, digits, '-' or '_'; the ad network is not started and no "
        "video will be offered");
    // mIsInit stays false here, so HaveRewardVideo answers false and ShowRewardVideo goes straight
    // to the failed callback.
    return;
  }
  sdk->Initialize();
}

void AdManager::OnDestroy() {
  // Empty handlers replace those set in Start.
  if (eng::AdNetwork* sdk = eng::AdNetwork::Instance()) sdk->SetEvents({});
}

void AdManager::OnInitialized() {
  mIsInit = true;
  RequestRewardVideo();
}

void AdManager::OnLoadFailed() { mReloadAt = eng::Time::unscaledTime() + kReloadSeconds; }

void AdManager::Update() {
  if (mReloadAt < 0 || eng::Time::unscaledTime() < mReloadAt) return;
  // Cleared before the request, so one failure leads to one retry: a load that fails at 100 s is
  // tried again at the first Update from 103 s on, and a new failure sets a new time.
  mReloadAt = -1;
  RequestRewardVideo();
}

void AdManager::RequestRewardVideo() {
  eng::AdNetwork* sdk = eng::AdNetwork::Instance();
  if (sdk && !mAdUnitRW.empty()) sdk->LoadRewarded(mAdUnitRW);
}

// The purpose makes no difference to the answer, since one ad unit serves them all.
bool AdManager::HaveRewardVideo(AdPurpose) const {
  if (!mIsInit) return false;
  const eng::AdNetwork* sdk = eng::AdNetwork::Instance();
  return sdk && sdk->IsRewardedReady(mAdUnitRW);
}

void AdManager::ShowRewardVideo(AdPurpose purpose, Callback success, Callback failed, Callback close) {
  // Stored before any check, so each call replaces the callbacks of the request before it, even if
  // no video can be shown.
  videoPlaySuccess = std::move(success);
  videoPlayFailed = std::move(failed);
  videoPlayClose = std::move(close);
  if (!mIsInit) {
    if (videoPlayFailed) videoPlayFailed();
    return;
  }
  telemetry::Send("videotry", "level:" + CurrentLevel() + ";Type:RW;Where:" + VideoWhere());
  if (HaveRewardVideo(purpose)) {
    // Silent while the video plays; OnHidden brings the volume back to 1.
    music::SetVolume(0);
    eng::AdNetwork::Instance()->ShowRewarded(mAdUnitRW);
    return;
  }
  if (eng::Text* t = mDebugText.Get()) t->SetText("rewardBasedVideo.IsLoaded false ");
  if (videoPlayFailed) videoPlayFailed();
}

void AdManager::OnRewardReceived() {
  // The success callback runs before the report, so the team grid is read from the account after
  // the reward was handled.
  if (videoPlaySuccess) videoPlaySuccess();
  telemetry::Send("videoplay", "level:" + CurrentLevel() + ";Type:RW;Where:" + VideoWhere() +
                                   ";Team:" + account::GetString(key::kRobotTeamGrid));
  attribution::TrackSocial("AdImpression", "");
  attribution::Track("AdImpression", "Reward");
}

// Runs when the video closes, whether or not a reward came. The close callback is last, so the
// asking panel finds music and frame rate already restored.
void AdManager::OnHidden() {
  RequestRewardVideo();
  music::SetVolume(1);
  // The ui frame rate: vertical sync off, 30 frames per second.
  eng::Time::SetVSync(false);
  eng::Time::SetTargetFrameRate(30);
  if (videoPlayClose) videoPlayClose();
}

void AdManager::ShowTestSuite() {
  if (eng::AdNetwork* sdk = eng::AdNetwork::Instance()) sdk->ShowTestSuite();
}

bool AdManager::VideoReady(AdPurpose purpose) { return mInstance && mInstance->HaveRewardVideo(purpose); }

}  // namespace gs
