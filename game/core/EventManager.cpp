/*
 * Groups handlers by event name and calls them synchronously, in the order added, with the event's
 * text.
 */
#include "game/core/EventManager.h"

#include <algorithm>

namespace gs {

EventHandler EventHandler::Make(std::function<void(const std::string&)> fn) {
  // Ids start at 1, so a made handler never equals a default one, whose id is 0; copies share
  // their id.
  static uint64_t next = 1;
  return EventHandler{next++, std::move(fn)};
}

EventManager* EventManager::mInstance = nullptr;
EventManager::EventManager() { mInstance = this; }
EventManager::~EventManager() {
  if (mInstance == this) mInstance = nullptr;
}

void EventManager::RegistEventItem(const std::string& event_name, const EventHandler& handler) {
  if (event_name.empty()) return;
  bool found = false;
  for (auto& item : mEventItemList)
    if (item.mName == event_name) {
      item.mEventCallBack.push_back(handler);
      found = true;
    }
  if (!found) mEventItemList.push_back(EventItem{event_name, {handler}});
}

void EventManager::UnRegistEventItem(const std::string& event_name, const EventHandler& handler) {
  if (event_name.empty()) return;
  for (auto& item : mEventItemList) {
    if (item.mName != event_name) continue;
    // Removing a delegate drops its last added occurrence, as multicast events do.
    auto& v = item.mEventCallBack;
    auto it = std::find(v.rbegin(), v.rend(), handler);
    // base() of a reverse iterator points one past its element, hence the next(): with handlers A,
    // B, A, removing A erases index 2.
    if (it != v.rend()) v.erase(std::next(it).base());
  }
}

void EventManager::EventHappen(const std::string& event_name, const std::string& event_value) {
  if (event_name.empty()) return;
  // Copies: a handler may register or remove handlers while the event runs.
  const auto items = mEventItemList;
  // A handler removed while the event runs is still called this time; one added waits for the next
  // event.
  for (const auto& item : items)
    if (item.mName == event_name)
      for (const auto& h : item.mEventCallBack)
        if (h.mFn) h.mFn(event_value);
}

}  // namespace gs
