#pragma once
// Hands work from other threads (the ad network's callbacks) to the main thread. The queue's mutex is
// the only lock in the program; everything else stays on the main thread.
#include <cstddef>
#include <functional>

namespace eng {

class MainThreadDispatcher {
 public:
  // Any thread.
  static void Post(std::function<void()> action);
  // Main thread, once per frame: runs what was queued before the call, in order. Actions posted while
  // these run wait for the next frame. An action that throws is logged and the rest still run.
  // Returns how many ran.
  static size_t RunPending();
  static size_t PendingCount();
  // Drops queued actions unrun (engine shutdown, tests).
  static void Clear();
};

}  // namespace eng
