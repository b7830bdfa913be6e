/*
 * Reports game events to the attribution and social services and keeps a short list of those sent.
 * Awake sets up both services; Start then fills in the identity fields that telemetry reads,
 * starts the country lookup, loads the telemetry queue and adds a start-up record to it. The free
 * functions in the attribution namespace let other code report events without checking for a
 * manager. Update handles the back key.
 */
#include "game/services/AttributionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/AppWindow.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/FlagText.h"
#include "game/services/BackKey.h"
#include "game/services/NetAddressManager.h"
#include "game/services/NetMsgManager.h"

namespace gs {

AttributionManager* AttributionManager::mInstance = nullptr;

AttributionManager::AttributionManager() { mInstance = this; }
AttributionManager::~AttributionManager() {
  if (mInstance == this) mInstance = nullptr;
}

void AttributionManager::Awake() {
  eng::AttributionSdk::SetDevKey(mAttributionDevKey);
  eng::AttributionSdk::RequestConversionData(true);
  eng::AttributionSdk::ReportLaunch();
  eng::AttributionSdk::SetAppId(mAndriodPackage);
  // The receiver holds a reference that is checked on each call, so an answer arriving after the
  // manager is gone does nothing.
  eng::Ref<AttributionManager> self(this);
  eng::AttributionSdk::Receiver receiver;
  receiver.onConversionDataSuccess = [self](const eng::EventParams& p) {
    if (AttributionManager* m = self.Get()) m->onConversionDataSuccess(p);
  };
  receiver.onConversionDataFail = [self](const std::string& e) {
    if (AttributionManager* m = self.Get()) m->onConversionDataFail(e);
  };
  receiver.onAppOpenAttribution = [self](const eng::EventParams& p) {
    if (AttributionManager* m = self.Get()) m->onAppOpenAttribution(p);
  };
  receiver.onAppOpenAttributionFailure = [self](const std::string& e) {
    if (AttributionManager* m = self.Get()) m->onAppOpenAttributionFailure(e);
  };
  eng::AttributionSdk::Init(mAttributionDevKey, gameObject()->name(), std::move(receiver));
  eng::SocialSdk::Init();
}

void AttributionManager::Start() { UpdateEventInfo(); }

// InitMsgs has to come before SendMsg: it sets the prefix and counter from which the record's
// index is made, and loads the records left from earlier runs.
void AttributionManager::UpdateEventInfo() {
  channel = eng::AppWindow::PlatformName();
  // Without a stored id the placeholder stays in use.
  if (std::optional<std::string> id = account::Get(key::kID)) deviceUDID = *id;
  if (NetAddressManager* country = NetAddressManager::mInstance) country->TryToGetIpAndCountry();
  NetMsgManager* net = NetMsgManager::mInstance;
  if (net) net->InitMsgs();
  // A missing register key marks the first start. The marker is saved at once, so the next start
  // queues Login instead of RES.
  const bool first_start = !account::Has(key::kREGISTER);
  if (first_start) {
    account::Set(key::kREGISTER, flag_text::kMarker);
    account::Save();
  }
  // This only queues the record; TryToSendMsg posts it later.
  if (net) net->SendMsg(first_start ? "RES" : "Login", "");
}

void AttributionManager::Update() {
  // The device's back key closes the top panel first; with nothing to close the game steps
  // aside, it never quits or asks.
  if (eng::Input::GetKeyDown(eng::Key::Escape) && !back_key::OfferToScreens())
    eng::AppWindow::MoveTaskToBack();
}

// The oldest events make room once there are more than kMaxEvents.
void AttributionManager::Keep(Event e) {
  mEvents.push_back(std::move(e));
  while (mEvents.size() > kMaxEvents) mEvents.pop_front();
}

// Without a table the level comes from the account, or is 1. An account without a current chapter
// reports its level as chapter01 and 1 as chapter02: level 37 gives 37 and 1. With the key, both
// come from their own stored levels.
eng::EventParams AttributionManager::RichEventParams(const std::string& addition) const {
  const int level = BattleTable::mInstance ? BattleTable::mInstance->mLevel : account::GetInt(key::kLevel, 1);
  const bool chapters = account::Has(key::kCurrentChapter);
  return {{"addition", addition},
          {"verion", version},
          {"uid", deviceUDID},
          {"level", std::to_string(level)},
          {"chapter01", chapters ? account::GetString(key::kChapter01Level, "1") : std::to_string(level)},
          {"chapter02", chapters ? account::GetString(key::kChapter02Level, "1") : std::string("1")}};
}

void AttributionManager::Tracking_RichEvent(const std::string& track_string, const std::string& addition) {
  eng::AttributionSdk::TrackRichEvent(track_string, RichEventParams(addition));
  Keep({track_string, addition, false});
}

// The addition is not sent; the event name doubles as its description. Before the social service
// is initialized the event is neither sent nor kept.
void AttributionManager::Tracking_RichEvent_Social(const std::string& track_string, const std::string&) {
  if (!eng::SocialSdk::IsInitialized()) return;
  eng::SocialSdk::LogAppEvent(track_string, std::nullopt,
                              {{eng::SocialSdk::kDescriptionParam, track_string}});
  Keep({track_string, "", true});
}

// Counts both kinds among the events still kept, so one AdImpression sent through Track and one
// through TrackSocial make two.
int AttributionManager::CountEvents(const std::string& name) const {
  int n = 0;
  for (const Event& e : mEvents) n += e.mName == name ? 1 : 0;
  return n;
}

namespace attribution {
// Without a manager the event is dropped, not held for later.
void Track(const std::string& name, const std::string& addition) {
  if (AttributionManager* m = AttributionManager::mInstance) m->Tracking_RichEvent(name, addition);
}
void TrackSocial(const std::string& name, const std::string& addition) {
  if (AttributionManager* m = AttributionManager::mInstance) m->Tracking_RichEvent_Social(name, addition);
}
void SetVideoWhere(const std::string& where) {
  if (AttributionManager* m = AttributionManager::mInstance) m->mVideoWhere = where;
}
}  // namespace attribution

}  // namespace gs
