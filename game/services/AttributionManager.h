#pragma once
// Named game events for install attribution and the social network, the identity fields that
// telemetry carries, the start-up record, and the back key (the game goes to the background).
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/ServiceEvents.h"

namespace gs {

class AttributionManager : public eng::Component {
 public:
  struct Event {
    std::string mName;
    std::string mAddition;
    bool mSocial = false;
  };
  static constexpr size_t kMaxEvents = 512;

  static AttributionManager* mInstance;
  AttributionManager();
  ~AttributionManager() override;

  std::string mAttributionDevKey;  // settings "attribution.devKey"
  std::string mAndriodPackage;     // settings "attribution.appId"
  std::string gameId = "vantapod";
  std::string deviceUDID = "00000000000000000000000000000000";  // settings "attribution.placeholderUdid"
  std::string channel;
  std::string version = "1.0.1";
  std::string svncode = "1";
  std::string mVideoWhere;    // placement label of the current rewarded video
  std::deque<Event> mEvents;  // the last events sent, newest last (read-outs, tests)

  void Tracking_RichEvent(const std::string& track_string, const std::string& addition);
  void Tracking_RichEvent_Social(const std::string& track_string, const std::string& addition);
  void UpdateEventInfo();
  // The attribution event's parameters, in the order they are sent.
  eng::EventParams RichEventParams(const std::string& addition) const;
  int CountEvents(const std::string& name) const;

  // The attribution service's callbacks: nothing to do.
  void onConversionDataSuccess(const eng::EventParams&) {}
  void onConversionDataFail(const std::string&) {}
  void onAppOpenAttribution(const eng::EventParams&) {}
  void onAppOpenAttributionFailure(const std::string&) {}

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Keep(Event e);
};

namespace attribution {
// Through the manager when there is one.
void Track(const std::string& name, const std::string& addition);
void TrackSocial(const std::string& name, const std::string& addition);
void SetVideoWhere(const std::string& where);
}  // namespace attribution

}  // namespace gs
