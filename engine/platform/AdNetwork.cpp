/*
 * Simulates a rewarded-video service as a state machine that one worker thread runs in step with
 * the main thread. Public calls either read state under the mutex or post a command to an inbox;
 * AfterLateUpdate then releases the worker, which drains the inbox, runs the timers, fires the
 * events and hands control back. What the player sees travels the other way: the worker queues
 * overlay commands in `view`, and the main thread applies them once the worker is done. A request
 * from the main thread therefore takes effect at the end of the frame at the earliest, and timers
 * only advance through AfterLateUpdate.
 */
#include "engine/platform/AdNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/log/Log.h"
#include "engine/core/settings/Settings.h"
#include "engine/platform/AdVideoOverlay.h"

namespace eng {

namespace {

AdNetwork* gInstance = nullptr;

// Walks the settings tree one dotted part at a time: "ads.fillRate" looks up "ads", then
// "fillRate" inside it. A missing part, a parent that is no object or a non-number gives the
// fallback, which is returned unclamped; a found 1.5 with the range 0..1 gives 1.
double SettingNumber(const char* path, double fallback, double lo, double hi) {
  const nlohmann::json* node = &Settings::Json();
  std::string_view rest(path);
  while (node && !rest.empty()) {
    const size_t dot = rest.find('.');
    const std::string part(rest.substr(0, dot));
    if (!node->is_object() || !node->contains(part)) return fallback;
    node = &(*node)[part];
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  }
  if (!node || !node->is_number()) return fallback;
  const double v = node->get<double>();
  // Must come before the clamp: a NaN compares false with both bounds and would pass through it.
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

}  // namespace

AdNetworkConfig AdNetworkConfig::FromSettings(uint64_t seed) {
  AdNetworkConfig c;
  c.initSeconds = SettingNumber("ads.initSeconds", c.initSeconds, 0, 3600);
  c.loadSeconds = SettingNumber("ads.loadSeconds", c.loadSeconds, 0, 3600);
  c.fillRate = SettingNumber("ads.fillRate", c.fillRate, 0, 1);
  c.failRate = SettingNumber("ads.failRate", c.failRate, 0, 1);
  c.videoSeconds = SettingNumber("ads.videoSeconds", c.videoSeconds, 0, 3600);
  c.endCardSeconds = SettingNumber("ads.endCardSeconds", c.endCardSeconds, 0, 3600);
  c.seed = seed;
  return c;
}

bool AdNetwork::IsValidSdkKey(std::string_view key) {
  // The length test also rejects an empty key, for which all_of alone would return true.
  if (key.size() != 86) return false;
  return std::all_of(key.begin(), key.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
           ch == '_';
  });
}

bool AdNetwork::IsValidUnitId(std::string_view unit) {
  if (unit.size() != 16) return false;
  return std::all_of(unit.begin(), unit.end(),
                     [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
}

struct AdNetwork::Impl {
  enum class Kind { Init, Load, Show, Close, Click, TestSuite, CloseTestSuite };
  struct Command {
    Kind kind;
    std::string unit;
    double now;
  };
  // A unit goes Idle, Loading, Ready, Showing, EndCard and back to Idle. It drops to Idle early
  // when a load finds no video, a show fails or the player closes the video. The names in Handle's
  // kPhase are indexed by these values, so both lists must keep the same order.
  enum class Phase { Idle, Loading, Ready, Showing, EndCard };
  struct Unit {
    Phase phase = Phase::Idle;
    // Clock time at which Tick ends the current phase; it has no meaning while Idle or Ready.
    double due = 0;
    // Outcome of the load, drawn when it is requested but reported only when `due` is reached.
    bool fill = false;
  };

  AdNetworkConfig config;
  std::mt19937_64 rng;

  // Everything below is guarded by mutex. The worker only runs while the main thread waits for it
  // in AfterLateUpdate, so what the main thread reads between frames is the state of the last
  // frame's end.
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Command> inbox;
  bool released = false;  // the main thread waits for the worker to drain the inbox
  bool stop = false;
  AdNetworkEvents events;
  bool keyOk = false;
  bool initRequested = false;
  double initDue = 0;
  bool initialized = false;
  bool warnedNoKey = false;
  // Sorted by name, so units due in the same tick fire their events in a repeatable order. The
  // transparent comparator lets IsRewardedReady look up a string_view without building a string.
  std::map<std::string, Unit, std::less<>> units;
  std::string showing;  // unit on screen, empty when none
  // Filled by the worker and swapped out by AfterLateUpdate. Order matters: one frame can close a
  // video and open the next.
  std::vector<AdVideoOverlay::Command> view;
  std::atomic<bool> testSuiteShown{false};

  // Worker-only.
  double now = 0;
  std::thread::id workerId;
  std::thread worker;

  explicit Impl(const AdNetworkConfig& c) : config(c), rng(c.seed ^ 0x5eedad5eedad5eedULL) {
    // Started in the body rather than the initialiser list, so every member exists before Run can
    // touch it, `tickNow` further down included.
    worker = std::thread([this] { Run(); });
  }
  ~Impl() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    wake.notify_all();
    // Run looks at `stop` before it drains, so commands still in the inbox are dropped and fire no
    // events.
    worker.join();
  }

  // Keeps the top 53 bits and scales them by 2^-53, which gives a value from 0 up to but not
  // including 1. With `Draw() < rate`, a rate of 0 therefore never hits and a rate of 1 always
  // does.
  double Draw() { return static_cast<double>(rng() >> 11) * (1.0 / 9007199254740992.0); }

  // Any thread; the main thread's commands wait for the frame's end, the worker's own (a handler
  // that asks to load again) run in the same drain.
  void Post(Kind kind, std::string_view unit) {
    std::lock_guard<std::mutex> lock(mutex);
    // Until Run has stored its id, workerId equals no running thread, so early posts count as
    // coming from outside the worker.
    const bool on_worker = std::this_thread::get_id() == workerId;
    inbox.push_back({kind, std::string(unit), on_worker ? now : Time::realtimeSinceStartup()});
  }

  // Main thread, once per frame: lets the worker handle the frame's requests and the time, and
  // waits until it has.
  void Release(double frame_now) {
    std::unique_lock<std::mutex> lock(mutex);
    // A frame with no request and no timer due would change nothing on the worker (its clock is
    // caught up by the next request or tick), so it is not woken: most frames cost no thread switch.
    if (inbox.empty() && !AnyDue(frame_now)) return;
    tickNow = frame_now;
    // Set under the lock and tested by the worker's wait predicate, so the wake-up is not lost if
    // the worker has not reached its wait yet.
    released = true;
    wake.notify_all();
    // Waiting gives up the mutex so the worker can take it. The frame stays blocked until the last
    // handler returns, so a slow handler delays the frame.
    idle.wait(lock, [this] { return !released; });
  }
  double tickNow = 0;

  void Run() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      workerId = std::this_thread::get_id();
    }
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return released || stop; });
      if (stop) return;
      while (!inbox.empty()) {
        Command c = std::move(inbox.front());
        inbox.pop_front();
        // The clock never runs backwards, and a timer starts at the time of the request: a load
        // posted at 3.0 with loadSeconds 2 is due at 5.0, even if the frame ends at 3.1.
        now = std::max(now, c.now);
        std::vector<std::function<void()>> fire;
        Handle(c, fire);
        // Handlers run unlocked because they may call LoadRewarded or IsRewardedReady, which lock
        // this non-recursive mutex.
        lock.unlock();
        for (auto& f : fire) f();
        lock.lock();
      }
      // Time moves to the frame's end only after the requests are handled. With zero delays a load
      // can thus be requested and completed in one frame.
      now = std::max(now, tickNow);
      std::vector<std::function<void()>> fire;
      Tick(fire);
      lock.unlock();
      for (auto& f : fire) f();
      lock.lock();
      // Handlers of the tick's events may have asked for more (a new load after a hidden video).
      while (!inbox.empty()) {
        Command c = std::move(inbox.front());
        inbox.pop_front();
        std::vector<std::function<void()>> more;
        Handle(c, more);
        lock.unlock();
        for (auto& f : more) f();
        lock.lock();
      }
      // Cleared only after the second drain, so a show requested by a loaded handler is still
      // carried out in this frame.
      released = false;
      idle.notify_all();
    }
  }

  // --- Under the lock: change state, collect the events to fire once unlocked. ---

  template <class Fn, class... Args>
  void Fire(std::vector<std::function<void()>>& fire, const Fn& handler, Args... args) {
    // Copies the handler and its arguments, since the call happens after unlocking, when SetEvents
    // may have replaced the handler or `showing` may have been cleared.
    if (handler) fire.push_back([handler, args...] { handler(args...); });
  }

  void Handle(const Command& c, std::vector<std::function<void()>>& fire) {
    switch (c.kind) {
      case Kind::Init:
        // `initRequested` stays false here, so Initialize can be called again once a key is set.
        if (!keyOk) {
          if (!warnedNoKey) Log::Error("ad network: no valid SDK key was set; not initialising");
          warnedNoKey = true;
          return;
        }
        // A repeated Initialize neither restarts the timer nor fires a second event.
        if (initRequested) return;
        initRequested = true;
        initDue = now + config.initSeconds;
        return;
      case Kind::Load: {
        if (!initialized) return Fire(fire, events.onRewardedLoadFailed, c.unit, int(kAdNotInitialised));
        // Checked before `units[...]`, which would otherwise add an entry for a malformed id.
        if (!IsValidUnitId(c.unit))
          return Fire(fire, events.onRewardedLoadFailed, c.unit, int(kAdInvalidUnit));
        Unit& u = units[c.unit];
        if (u.phase != Phase::Idle) return;  // loading, loaded or on screen already
        u.phase = Phase::Loading;
        // Each accepted load uses exactly one draw and ignored ones use none, so the order of
        // requests decides which unit gets which number.
        u.fill = Draw() < config.fillRate;
        u.due = now + config.loadSeconds;
        return;
      }
      case Kind::Show: {
        if (!initialized) return Fire(fire, events.onRewardedDisplayFailed, c.unit, int(kAdNotInitialised));
        // Tested before readiness: of two shows in one frame the second gets kAdAlreadyShowing,
        // even for the same unit.
        if (!showing.empty())
          return Fire(fire, events.onRewardedDisplayFailed, c.unit, int(kAdAlreadyShowing));
        auto it = units.find(c.unit);
        if (it == units.end() || it->second.phase != Phase::Ready)
          return Fire(fire, events.onRewardedDisplayFailed, c.unit, int(kAdNotReady));
        Unit& u = it->second;
        if (Draw() < config.failRate) {
          u.phase = Phase::Idle;  // the video is used up
          return Fire(fire, events.onRewardedDisplayFailed, c.unit, int(kAdDisplayFailed));
        }
        u.phase = Phase::Showing;
        u.due = now + config.videoSeconds;
        showing = c.unit;
        view.push_back({AdVideoOverlay::Command::Kind::OpenVideo, now, config.videoSeconds, ""});
        return Fire(fire, events.onRewardedDisplayed, c.unit);
      }
      // Requests are drained before Tick, so a close posted in the frame in which the countdown
      // ends wins: the unit is already Idle and no reward is given.
      case Kind::Close: {
        if (showing.empty()) return;
        Unit& u = units[showing];
        const std::string unit = showing;
        u.phase = Phase::Idle;
        showing.clear();
        view.push_back({AdVideoOverlay::Command::Kind::CloseVideo, now, 0, ""});
        return Fire(fire, events.onRewardedHidden, unit);
      }
      case Kind::Click:
        // `showing` stays set through the end card, so clicks count there too.
        if (showing.empty()) return;
        return Fire(fire, events.onRewardedClicked, showing);
      case Kind::TestSuite: {
        // A snapshot: the open view does not follow later changes.
        std::string text = fmt::format("SDK key: {}\nInitialised: {}\n", keyOk ? "set" : "missing",
                                       initialized ? "yes" : "no");
        for (const auto& [name, u] : units) {
          static constexpr const char* kPhase[] = {"idle", "loading", "ready", "showing", "end card"};
          text += fmt::format("Rewarded unit {}: {}\n", name, kPhase[static_cast<int>(u.phase)]);
        }
        text += fmt::format("Fill rate {:.0f}%  Display failures {:.0f}%\nLoad {:.1f} s  Video {:.1f} s",
                            config.fillRate * 100, config.failRate * 100, config.loadSeconds,
                            config.videoSeconds);
        Log::Info("ad network test view:\n{}", text);
        testSuiteShown = true;
        view.push_back({AdVideoOverlay::Command::Kind::OpenTestSuite, now, 0, text});
        return;
      }
      case Kind::CloseTestSuite:
        testSuiteShown = false;
        view.push_back({AdVideoOverlay::Command::Kind::CloseTestSuite, now, 0, ""});
        return;
    }
  }

  // Whether Tick at `t` would do anything: what it checks, without changing anything.
  bool AnyDue(double t) const {
    if (initRequested && !initialized && t + 1e-9 >= initDue) return true;
    for (const auto& [name, u] : units)
      if (t + 1e-9 >= u.due &&
          (u.phase == Phase::Loading || u.phase == Phase::Showing || u.phase == Phase::EndCard))
        return true;
    return false;
  }

  void Tick(std::vector<std::function<void()>>& fire) {
    if (initRequested && !initialized && now + 1e-9 >= initDue) {
      initialized = true;
      Fire(fire, events.onInitialized);
    }
    // Each unit advances at most one phase per tick, so even a long frame shows the end card
    // before the video closes.
    for (auto& [name, u] : units) {
      if (now + 1e-9 < u.due) continue;
      switch (u.phase) {
        case Phase::Loading:
          u.phase = u.fill ? Phase::Ready : Phase::Idle;
          if (u.fill)
            Fire(fire, events.onRewardedLoaded, name);
          else
            Fire(fire, events.onRewardedLoadFailed, name, int(kAdNoFill));
          break;
        case Phase::Showing:
          u.phase = Phase::EndCard;
          // Counts from the planned end rather than from `now`, so a late frame adds no delay: a
          // video due at 25.0 and handled at 25.4 still has its end card due at 27.0 with the
          // default 2 seconds.
          u.due += config.endCardSeconds;
          view.push_back({AdVideoOverlay::Command::Kind::EndCard, now, 0, ""});
          Fire(fire, events.onRewardReceived, name, config.rewardLabel, config.rewardAmount);
          break;
        case Phase::EndCard:
          u.phase = Phase::Idle;
          showing.clear();
          view.push_back({AdVideoOverlay::Command::Kind::CloseVideo, now, 0, ""});
          Fire(fire, events.onRewardedHidden, name);
          break;
        default:
          break;
      }
    }
  }
};

AdNetwork* AdNetwork::Install(Engine& engine, const AdNetworkConfig& config) {
  // A second call returns the installed network and ignores its `config`.
  if (AdNetwork* existing = engine.GetSubsystem<AdNetwork>()) return existing;
  return engine.AddSubsystem(std::make_unique<AdNetwork>(config));
}

AdNetwork* AdNetwork::Instance() { return gInstance; }

AdNetwork::AdNetwork(const AdNetworkConfig& config) : mConfig(config), mImpl(std::make_unique<Impl>(config)) {
  gInstance = this;
}

AdNetwork::~AdNetwork() {
  mImpl.reset();  // joins the worker first: no event fires after this
  AdVideoOverlay::Destroy();
  if (gInstance == this) gInstance = nullptr;
}

void AdNetwork::SetEvents(AdNetworkEvents events) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  mImpl->events = std::move(events);
}

bool AdNetwork::SetSdkKey(std::string_view key) {
  const bool ok = IsValidSdkKey(key);
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  // A malformed key later on does not undo an earlier good one, and only this flag is kept, not
  // the key.
  if (ok) mImpl->keyOk = true;
  return ok;
}

void AdNetwork::Initialize() { mImpl->Post(Impl::Kind::Init, ""); }

bool AdNetwork::IsInitialized() const {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return mImpl->initialized;
}

// Only posts, so IsRewardedReady cannot turn true before the worker has run at the frame's end,
// and bad ids are reported by event.
void AdNetwork::LoadRewarded(std::string_view unit) { mImpl->Post(Impl::Kind::Load, unit); }

bool AdNetwork::IsRewardedReady(std::string_view unit) const {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  auto it = mImpl->units.find(unit);
  return mImpl->initialized && it != mImpl->units.end() && it->second.phase == Impl::Phase::Ready;
}

void AdNetwork::ShowRewarded(std::string_view unit) { mImpl->Post(Impl::Kind::Show, unit); }
void AdNetwork::ShowTestSuite() { mImpl->Post(Impl::Kind::TestSuite, ""); }
void AdNetwork::CloseVideo() { mImpl->Post(Impl::Kind::Close, ""); }
void AdNetwork::ClickVideo() { mImpl->Post(Impl::Kind::Click, ""); }
void AdNetwork::CloseTestSuite() { mImpl->Post(Impl::Kind::CloseTestSuite, ""); }

bool AdNetwork::IsShowingVideo() const {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return !mImpl->showing.empty();
}

bool AdNetwork::IsTestSuiteShown() const { return mImpl->testSuiteShown; }

void AdNetwork::AfterLateUpdate(float, float) {
  mImpl->Release(Time::realtimeSinceStartup());
  std::vector<AdVideoOverlay::Command> view;
  {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    // Taken under the lock but applied after it, so overlay objects are built and destroyed on the
    // main thread without holding the mutex.
    view.swap(mImpl->view);
  }
  for (const AdVideoOverlay::Command& c : view) AdVideoOverlay::Apply(*this, c);
  // Runs every frame, including those in which the worker was not woken, to keep the countdown
  // moving.
  AdVideoOverlay::Refresh(Time::realtimeSinceStartup());
}

}  // namespace eng
