/*
 * Runs coroutines for components in two passes, one per frame and one at its end. A co_await
 * stores a RoutineWait in the coroutine's promise; Step checks it and resumes the body once it is
 * met. The scheduler owns the top-level coroutine frames, and a waiting promise owns the child it
 * waits for. Stopping marks an entry, and Sweep destroys marked, finished and ownerless entries.
 */
#include "engine/anim/Routine.h"

#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/log/Log.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
  // A failing routine must not take the game down: report it and let it end.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine failed: {}", e.what());
  } catch (...) {
    Log::Error("routine failed with an exception of unknown type");
  }
  done = true;
}

Routine::promise_type::~promise_type() {
  // Destroying a routine in mid-wait also destroys the child it waits on, and so on down the
  // chain.
  if (wait.child) wait.child.destroy();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (mHandle) mHandle.destroy();
    mHandle = o.mHandle;
    o.mHandle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (mHandle) mHandle.destroy();
}

namespace detail {
double NowScaled() { return Time::time(); }
double NowUnscaled() { return Time::unscaledTime(); }
}  // namespace detail

namespace {
bool gInEndPass = false;
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  // The frame and pass are stamped at suspension, so Step can tell a wait that began just now from
  // an older one.
  wait.frame = Time::frameCount();
  wait.inEndPass = gInEndPass;
  h.promise().wait = std::move(wait);
}

namespace {
struct Entry {
  uint64_t id;
  Ref<Component> owner;
  Routine::Handle handle;
  bool stopped = false;
};
struct Sched {
  std::vector<Entry> entries;
  uint64_t nextId = 1;
  bool running = false;
};
Sched& sched() {
  static Sched s;
  return s;
}

using Promise = Routine::promise_type;
// RoutineWait stores children untyped. The cast back holds only because each child handle comes
// from a Routine.
Promise& PromiseOf(std::coroutine_handle<> h) { return Routine::Handle::from_address(h.address()).promise(); }

bool Finished(std::coroutine_handle<> h) { return h.done() || PromiseOf(h).done; }

// Advances a routine (and any routine it waits on). `end_of_frame` is true in the end-of-frame pass.
void Step(std::coroutine_handle<> h, bool end_of_frame) {
  // Goes round again only after starting a fresh child, so children that finish at once are worked
  // through in the same call. The bound ends the call after 1000 such rounds, and the next pass
  // carries on.
  for (int guard = 0; guard < 1000; ++guard) {
    if (Finished(h)) return;
    RoutineWait& w = PromiseOf(h).wait;
    // False throughout the end-of-frame pass, so frame, time and predicate waits end only in the
    // per-frame pass.
    const bool later_frame = !end_of_frame && Time::frameCount() > w.frame;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
        ready = true;
        break;
      case RoutineWait::Kind::NextFrame:
        ready = later_frame;
        break;
      case RoutineWait::Kind::EndOfFrame:
        // A wait begun during Update of frame 10 ends in frame 10's end pass; one begun inside
        // that end pass has to wait for frame 11's.
        ready = end_of_frame && (Time::frameCount() > w.frame || !w.inEndPass);
        break;
      case RoutineWait::Kind::Seconds:
        ready = later_frame && Time::time() >= w.until - 1e-6;
        break;
      case RoutineWait::Kind::SecondsRealtime:
        ready = later_frame && Time::unscaledTime() >= w.until - 1e-6;
        break;
      case RoutineWait::Kind::Until:
        // An empty predicate counts as true, so it waits just one frame.
        ready = later_frame && (!w.predicate || w.predicate());
        break;
      case RoutineWait::Kind::Child: {
        std::coroutine_handle<> child = w.child;
        Step(child, end_of_frame);
        if (!Finished(child)) return;
        child.destroy();
        w.child = {};
        ready = true;
        break;
      }
    }
    if (!ready) return;
    // Cleared before resuming because the body writes its next wait into this same slot; clearing
    // afterwards would wipe it.
    w = RoutineWait{};
    h.resume();
    // A routine that just awaited a fresh child routine starts that child at once.
    if (!Finished(h) && PromiseOf(h).wait.kind == RoutineWait::Kind::Child) {
      std::coroutine_handle<> child = PromiseOf(h).wait.child;
      // No wait recorded means the child is still at its initial suspension and has run nothing
      // yet.
      if (PromiseOf(child).wait.kind == RoutineWait::Kind::None && !child.done()) {
        child.resume();
        continue;
      }
    }
    return;
  }
}

// An inactive owner does not pause a routine: Sweep destroys it, and reactivating the object does
// not bring it back.
bool OwnerRuns(const Entry& e) {
  Component* c = e.owner.Get();
  return c && c->gameObject() && c->gameObject()->activeInHierarchy();
}

void Sweep() {
  auto& v = sched().entries;
  std::vector<Entry> keep;
  keep.reserve(v.size());
  for (auto& e : v) {
    if (e.stopped || Finished(e.handle) || !OwnerRuns(e)) {
      e.handle.destroy();
    } else {
      keep.push_back(e);
    }
  }
  v.swap(keep);
}

void RunPass(bool end_of_frame) {
  Sched& s = sched();
  // While this is set, Start, Stop and StopAll leave sweeping to the end of the pass, so a routine
  // that stops itself is not destroyed while it runs.
  s.running = true;
  gInEndPass = end_of_frame;
  // Routines started during the pass wait for the next one (they already ran to their first wait).
  const size_t n = s.entries.size();
  for (size_t i = 0; i < n && i < s.entries.size(); ++i) {
    // Copied because Step may start a routine and reallocate the vector. The copy is made at the
    // entry's turn, so a stop made earlier in the pass is seen.
    Entry e = s.entries[i];
    if (e.stopped || !OwnerRuns(e)) continue;
    Step(e.handle, end_of_frame);
  }
  s.running = false;
  gInEndPass = false;
  Sweep();
}
}  // namespace

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!owner || !routine.valid()) return {};
  // Ownership passes to the scheduler here; otherwise the parameter's destructor would destroy the
  // coroutine on return.
  Routine::Handle h = routine.Release();
  Sched& s = sched();
  const uint64_t id = s.nextId++;
  s.entries.push_back({id, Ref<Component>(owner), h});
  // Run to the first suspension now, as game engines do.
  h.promise().wait = RoutineWait{};
  h.resume();
  // If the first thing awaited is another routine, that one also runs to its first wait now.
  // Should it finish at once, stepping the parent frees it and continues the parent.
  if (!Finished(h) && h.promise().wait.kind == RoutineWait::Kind::Child) {
    std::coroutine_handle<> child = h.promise().wait.child;
    if (!child.done()) {
      PromiseOf(child).wait = RoutineWait{};
      Step(child, false);
    }
    if (Finished(child)) Step(h, false);
  }
  if (Finished(h) && !s.running) Sweep();
  return {id};
}

void RoutineScheduler::Stop(Component* owner, RoutineHandle handle) {
  // Id and owner must both match, so a component cannot stop another's routine with a borrowed
  // handle.
  for (auto& e : sched().entries)
    if (e.id == handle.id && e.owner.Get() == owner) e.stopped = true;
  if (!sched().running) Sweep();
}

void RoutineScheduler::StopAll(Component* owner) {
  // Entries whose owner no longer exists are marked too, whichever component asks.
  for (auto& e : sched().entries)
    if (e.owner.Get() == owner || !e.owner) e.stopped = true;
  if (!sched().running) Sweep();
}

void RoutineScheduler::RunFrame() { RunPass(false); }
void RoutineScheduler::RunEndOfFrame() { RunPass(true); }

size_t RoutineScheduler::ActiveCount() {
  size_t n = 0;
  for (auto& e : sched().entries)
    if (!e.stopped && !Finished(e.handle)) ++n;
  return n;
}

void RoutineScheduler::Clear() {
  for (auto& e : sched().entries) e.handle.destroy();
  sched().entries.clear();
}

}  // namespace eng
