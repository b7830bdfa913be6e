#pragma once
// A list of callbacks, e.g. a button's onClick. Listeners added or removed while it fires take
// effect from the next Invoke.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

class UiEvent {
 public:
  using Listener = std::function<void()>;

  // Returns an id for RemoveListener.
  uint32_t AddListener(Listener fn) {
    if (!fn) return 0;
    mListeners.push_back({++mNextId, std::move(fn)});
    return mNextId;
  }
  void RemoveListener(uint32_t id) {
    std::erase_if(mListeners, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { mListeners.clear(); }
  size_t listenerCount() const { return mListeners.size(); }

  void Invoke() const {
    const std::vector<Entry> snapshot = mListeners;
    for (const Entry& e : snapshot) e.fn();
  }

 private:
  struct Entry {
    uint32_t id;
    Listener fn;
  };
  std::vector<Entry> mListeners;
  uint32_t mNextId = 0;
};

}  // namespace eng
