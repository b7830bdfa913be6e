/*
 * Keeps one mutex-guarded list that Post appends to, and that RunPending and Clear empty by
 * swapping it with a local vector. The lock is held for the push, the swap or the size read, not
 * while queued actions run.
 */
#include "engine/platform/MainThreadDispatcher.h"

#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/log/Log.h"

namespace eng {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> actions;
};
Queue& queue() {
  static Queue q;
  return q;
}

}  // namespace

void MainThreadDispatcher::Post(std::function<void()> action) {
  // Calling an empty std::function throws, so an empty action is not queued at all.
  if (!action) return;
  Queue& q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.actions.push_back(std::move(action));
}

size_t MainThreadDispatcher::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    // Taking the whole queue at once keeps this call finite even when an action posts itself again
    // each time.
    batch.swap(q.actions);
  }
  // Run outside the lock so actions may post again without deadlocking.
  for (auto& action : batch) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error("main-thread action failed: {}", e.what());
    } catch (...) {
      Log::Error("main-thread action failed with a non-standard exception");
    }
  }
  // Actions that threw are counted too.
  return batch.size();
}

size_t MainThreadDispatcher::PendingCount() {
  Queue& q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  return q.actions.size();
}

void MainThreadDispatcher::Clear() {
  std::vector<std::function<void()>> dropped;
  {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    dropped.swap(q.actions);
  }
  // Destroyed here, outside the lock: their captures may post or log.
}

}  // namespace eng
