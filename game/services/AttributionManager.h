#pragma once
// Named game events for install attribution and the social network. Until the services are in,
// events are kept in memory (the last kMaxEvents) so the game's reports can be checked.
#include <deque>
#include <string>

#include "engine/core/Component.h"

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
  bool WantsUpdates() const override { return false; }

  std::string gameId = "vantapod";
  std::string deviceUDID = "00000000000000000000000000000000";
  std::string channel;
  std::string version = "1.0.1";
  std::string svncode = "1";
  std::string mVideoWhere;  // placement label of the current rewarded video
  std::deque<Event> mEvents;

  void Tracking_RichEvent(const std::string& track_string, const std::string& addition);
  void Tracking_RichEvent_Social(const std::string& track_string, const std::string& addition);
  int CountEvents(const std::string& name) const;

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
