#pragma once
// Routines: C++20 coroutines owned by a component, resumed once per frame after Update.
//   Routine Blink() { co_await Seconds(0.5f); ...; co_await NextFrame(); co_await Until([&]{...}); }
//   StartRoutine(Blink());
// A routine runs at once up to its first co_await. It ends when its owner is destroyed, its
// owner's object is deactivated, or the owner stops it. Routines may co_await other routines.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace eng {

struct RoutineWait {
  enum class Kind { None, NextFrame, EndOfFrame, Seconds, SecondsRealtime, Until, Child };
  Kind kind = Kind::None;
  double until = 0;                 // deadline for Seconds kinds
  std::function<bool()> predicate;  // for Until
  std::coroutine_handle<> child;    // for Child
  int64_t frame = -1;               // frame in which the wait began; never satisfied in that frame
  bool inEndPass = false;           // began during the end-of-frame pass
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    bool done = false;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
    ~promise_type();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : mHandle(h) {}
  Routine(Routine&& o) noexcept : mHandle(o.mHandle) { o.mHandle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  Handle Release() {
    Handle h = mHandle;
    mHandle = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(mHandle); }

  // co_await another routine: the caller waits until it has finished.
  bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> caller) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Child;
    w.child = Release();
    caller.promise().wait = std::move(w);
  }
  void await_resume() const noexcept {}

 private:
  Handle mHandle;
};

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
double NowScaled();
double NowUnscaled();
}  // namespace detail

namespace detail {
inline WaitAwaiter MakeWait(RoutineWait::Kind kind, double until = 0, std::function<bool()> pred = {}) {
  WaitAwaiter a;
  a.wait.kind = kind;
  a.wait.until = until;
  a.wait.predicate = std::move(pred);
  return a;
}
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return detail::MakeWait(RoutineWait::Kind::NextFrame); }
inline detail::WaitAwaiter EndOfFrame() { return detail::MakeWait(RoutineWait::Kind::EndOfFrame); }
// Scaled game time.
inline detail::WaitAwaiter Seconds(float s) {
  return detail::MakeWait(RoutineWait::Kind::Seconds, detail::NowScaled() + s);
}
inline detail::WaitAwaiter SecondsRealtime(float s) {
  return detail::MakeWait(RoutineWait::Kind::SecondsRealtime, detail::NowUnscaled() + s);
}
inline detail::WaitAwaiter Until(std::function<bool()> pred) {
  return detail::MakeWait(RoutineWait::Kind::Until, 0, std::move(pred));
}

class Component;

// The engine drives this; components reach it through StartRoutine / StopRoutine.
class RoutineScheduler {
 public:
  static RoutineHandle Start(Component* owner, Routine routine);
  static void Stop(Component* owner, RoutineHandle handle);
  static void StopAll(Component* owner);
  static void RunFrame();       // after Update
  static void RunEndOfFrame();  // after render
  static size_t ActiveCount();
  static void Clear();
};

}  // namespace eng
