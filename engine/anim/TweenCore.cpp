/*
 * Steps one tween or sequence along its timeline. GotoTime takes an absolute position, drops out
 * if the core is finished or its target is gone, and hands over to the value or the sequence path.
 * Both wait out the delay, run the start callbacks once, split the remaining time into a loop
 * index and a place inside that loop, then render, report the update and complete. A sequence
 * renders by calling GotoTime on its children, so nesting recurses. User callbacks may kill the
 * core, which is why finished() is tested after them.
 */
#include "engine/anim/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/log/Log.h"

namespace eng::detail {
namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// A step that spans more loops than this skips the middle ones instead of replaying them.
constexpr long long kMaxLoopsPerStep = 1000;
}  // namespace

int TweenCore::EffectiveLoops() const {
  if (loops == 0) return 1;
  // Endless play needs a top-level core with a positive length: a nested one would give its parent
  // an infinite length, and a zero length cannot be divided into loops.
  if (loops < 0) return (nested || LoopLength() <= 0) ? 1 : -1;
  return loops;
}

double TweenCore::LoopLength() const { return kind == Kind::Value ? std::max(0.0f, duration) : seqLength; }

double TweenCore::FullLength() const {
  const int n = EffectiveLoops();
  if (n < 0) return kInf;
  // The delay counts once, not per loop: delay 0.5, length 2 and 3 loops give 6.5.
  return std::max(0.0f, delay) + LoopLength() * n;
}

bool TweenCore::Call(const std::function<void()>& fn) {
  if (!fn) return !finished();
  // A failing callback ends its tween; the game goes on.
  try {
    const std::function<void()> local = fn;  // the callback may replace or clear the original
    local();
  } catch (const std::exception& e) {
    Log::Error("tween '{}' callback failed: {}", id, e.what());
    killed = true;
  } catch (...) {
    Log::Error("tween '{}' callback failed with an exception of unknown type", id);
    killed = true;
  }
  return !finished();
}

float TweenCore::Eased(float linear) const {
  if (customEase) {
    // Pins both ends, so a custom curve that misses 0 or 1 still starts and lands exactly.
    if (linear <= 0) return 0;
    if (linear >= 1) return 1;
    return customEase(linear);
  }
  return EvaluateEase(ease, linear);
}

void TweenCore::GotoTime(double p) {
  if (finished()) return;
  if (hasTarget && !target.Get()) {
    killed = true;  // the target is gone: end silently
    return;
  }
  if (kind == Kind::Value)
    GotoValue(p);
  else
    GotoSequence(p);
}

void TweenCore::GotoValue(double p) {
  position = p;
  if (p + kTweenEpsilon < delay) return;
  if (!started) {
    started = true;
    // Rewind clears started but not captured, so replays inside a looping sequence begin from the
    // first start values, not from where the last play ended.
    if (!captured) {
      captured = true;
      if (!Call(capture)) return;
    }
    if (!Call(onStart)) return;
  }
  const double t = std::max(0.0, p - std::max(0.0f, delay));
  const double d = LoopLength();
  const int n = EffectiveLoops();
  bool done = false;
  long long loop = 0;
  double u = 1;
  if (d <= 0 || (n > 0 && t + kTweenEpsilon >= d * n)) {
    done = true;
    // The last loop's index decides the final direction: a Yoyo tween with 2 loops ends on loop 1,
    // played backwards, and so finishes at its start value.
    loop = std::max(0, n - 1);
  } else {
    loop = static_cast<long long>(std::floor(t / d));
    // With d = 2 and t = 2.5, loop is 1 and u is 0.25; Yoyo then turns that into a linear progress
    // of 0.75.
    u = std::clamp((t - static_cast<double>(loop) * d) / d, 0.0, 1.0);
  }
  const bool forward = loopType == LoopType::Restart || loop % 2 == 0;
  const float linear = static_cast<float>(forward ? u : 1 - u);
  if (apply) {
    try {
      apply(Eased(linear), linear);
    } catch (const std::exception& e) {
      Log::Error("tween '{}' setter failed: {}", id, e.what());
      killed = true;
      return;
    } catch (...) {
      Log::Error("tween '{}' setter failed with an exception of unknown type", id);
      killed = true;
      return;
    }
  }
  if (!Call(onUpdate)) return;
  if (done) {
    // Set before the callback, so that inside onComplete the handle already reads as complete and
    // a further Complete or Kill does nothing.
    completed = true;
    Call(onComplete);
  }
}

void TweenCore::GotoSequence(double p) {
  position = p;
  if (p + kTweenEpsilon < delay) return;
  if (!started) {
    started = true;
    seqLoop = 0;
    seqLocal = 0;
    if (!Call(onStart)) return;
    RenderSequenceAt(0);  // items at 0 run on the first update even when no time passed
    if (finished()) return;
  }
  const double t = std::max(0.0, p - std::max(0.0f, delay));
  const double len = seqLength;
  const int n = EffectiveLoops();
  bool done = false;
  long long loop = 0;
  double local = 0;
  if (len <= 0 || (n > 0 && t + kTweenEpsilon >= len * n)) {
    done = true;
    loop = std::max(0, n - 1);
    local = len;
  } else {
    loop = static_cast<long long>(std::floor(t / len));
    local = std::clamp(t - static_cast<double>(loop) * len, 0.0, len);
  }
  // Jumping from loop 0 to 5000 sets seqLoop to 4999, so one loop boundary is still played and the
  // items are rewound properly.
  if (loop - seqLoop > kMaxLoopsPerStep) seqLoop = loop - 1;
  while (seqLoop < loop) {
    // Plays the rest of the old loop before rewinding, so items near its end are not lost when a
    // frame crosses the boundary.
    RenderSequence(len);
    if (finished()) return;
    ++seqLoop;
    for (Item& it : items) {
      it.fired = false;
      if (it.tween) it.tween->Rewind();
    }
    seqLocal = 0;
    RenderSequenceAt(0);
    if (finished()) return;
  }
  RenderSequence(local);
  if (finished()) return;
  if (!Call(onUpdate)) return;
  if (done) {
    completed = true;
    Call(onComplete);
  }
}

void TweenCore::RenderSequence(double to) {
  // Stop at every item start and end inside the step so items run in timeline order.
  std::vector<double> stops;
  for (const Item& it : items) {
    // A callback has no end, and infinity never passes the range test below. For a step from 1 to
    // 3, a tween at 1.5 lasting 1 adds stops at 1.5 and 2.5.
    const double times[2] = {it.at, it.tween ? it.at + it.tween->FullLength() : kInf};
    for (double s : times)
      if (s > seqLocal + kTweenEpsilon && s < to - kTweenEpsilon) stops.push_back(s);
  }
  std::sort(stops.begin(), stops.end());
  stops.push_back(to);
  for (double s : stops) {
    RenderSequenceAt(s);
    if (finished()) return;
  }
}

void TweenCore::RenderSequenceAt(double b) {
  seqLocal = std::max(seqLocal, b);
  // Index walk: callbacks may add items (or kill this sequence) while it runs.
  for (size_t i = 0; i < items.size(); ++i) {
    // Items are sorted by start time, so none after this one can be due.
    if (items[i].at > b + kTweenEpsilon) break;
    if (items[i].tween) {
      // Holds the child alive while its callbacks run, as they may change the items vector.
      std::shared_ptr<TweenCore> child = items[i].tween;
      if (!child->finished()) child->GotoTime(b - items[i].at);
    } else if (!items[i].fired) {
      // Marked before the call, so a callback that steps this sequence again does not run twice.
      items[i].fired = true;
      if (!Call(items[i].callback)) return;
    }
    if (finished()) return;
  }
}

void TweenCore::CompleteNow() {
  if (finished()) return;
  if (EffectiveLoops() < 0) {
    // Endless: finish the loop now playing.
    const double d = LoopLength();
    const double t = std::max(0.0, position - std::max(0.0f, delay));
    // Makes the loop count finite so that FullLength is too: with d = 2 and t = 5, loops becomes 3
    // and the end is at 6 plus the delay.
    loops = static_cast<int>(std::min<double>(std::floor(t / d) + 1, std::numeric_limits<int>::max()));
  }
  GotoTime(FullLength());
}

// Leaves captured and killed alone, so a child killed in one loop stays dead in the next.
void TweenCore::Rewind() {
  position = 0;
  started = false;
  completed = false;
  seqLoop = 0;
  seqLocal = 0;
  for (Item& it : items) {
    it.fired = false;
    if (it.tween) it.tween->Rewind();
  }
}

void TweenCore::Release() {
  capture = nullptr;
  apply = nullptr;
  onStart = onUpdate = onComplete = nullptr;
  customEase = nullptr;
  std::vector<Item> old;
  old.swap(items);
  for (Item& it : old)
    if (it.tween) it.tween->Release();
}

void TweenCore::AddItem(Item item) {
  // upper_bound places an item after those with an equal time, which keeps insertion order.
  auto pos = std::upper_bound(items.begin(), items.end(), item.at,
                              [](double at, const Item& other) { return at < other.at; });
  const double end = item.tween ? item.at + item.tween->FullLength() : item.at;
  items.insert(pos, std::move(item));
  seqLength = std::max(seqLength, end);
}

}  // namespace eng::detail
