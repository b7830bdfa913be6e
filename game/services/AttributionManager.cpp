#include "game/services/AttributionManager.h"

namespace gs {

AttributionManager* AttributionManager::mInstance = nullptr;

AttributionManager::AttributionManager() { mInstance = this; }
AttributionManager::~AttributionManager() {
  if (mInstance == this) mInstance = nullptr;
}


void AttributionManager::Keep(Event e) {
  mEvents.push_back(std::move(e));
  while (mEvents.size() > kMaxEvents) mEvents.pop_front();
}

void AttributionManager::Tracking_RichEvent(const std::string& track_string, const std::string& addition) {
  Keep({track_string, addition, false});
}

void AttributionManager::Tracking_RichEvent_Social(const std::string& track_string, const std::string&) {
  Keep({track_string, "", true});
}

int AttributionManager::CountEvents(const std::string& name) const {
  int n = 0;
  for (const Event& e : mEvents) n += e.mName == name ? 1 : 0;
  return n;
}

namespace attribution {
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
