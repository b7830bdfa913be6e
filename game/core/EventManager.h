#pragma once
// A small publish-subscribe hub for named events carrying one text value.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace gs {

// A handler is a callable plus an identity, so the same handler can be removed again.
struct EventHandler {
  uint64_t mId = 0;
  std::function<void(const std::string&)> mFn;
  bool operator==(const EventHandler& o) const { return mId == o.mId; }
  static EventHandler Make(std::function<void(const std::string&)> fn);
};

struct EventItem {
  std::string mName;
  std::vector<EventHandler> mEventCallBack;  // called in the order added
};

class EventManager : public eng::Component {
 public:
  static EventManager* mInstance;
  EventManager();
  ~EventManager() override;
  bool WantsUpdates() const override { return false; }

  std::vector<EventItem> mEventItemList;

  void RegistEventItem(const std::string& event_name, const EventHandler& handler);
  void UnRegistEventItem(const std::string& event_name, const EventHandler& handler);
  void EventHappen(const std::string& event_name, const std::string& event_value);
};

// Lives in the loading scene; holds nothing.
class EventManagerLoader : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
};

}  // namespace gs
