#pragma once
// Engine-internal: the state behind a Tween or Sequence handle and its time stepping. A core
// renders itself at a timeline position (delay and all loops included); a sequence renders its
// items at positions relative to their insertion times, splitting a long step at every item
// boundary so that callbacks and completions run in timeline order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/TweenTypes.h"
#include "engine/core/Object.h"

namespace eng::detail {

// Times closer than this count as reached: frame steps are floats summed in doubles.
inline constexpr double kTweenEpsilon = 1e-5;

struct TweenCore {
  enum class Kind { Value, Sequence };
  explicit TweenCore(Kind k) : kind(k) {}

  Kind kind;
  std::string id;
  Ref<Object> target;
  bool hasTarget = false;
  float delay = 0;
  float duration = 0;  // one loop of a value tween
  Ease ease = Ease::OutQuad;
  EaseFunction customEase;
  int loops = 1;  // -1: forever (a nested tween plays once)
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool registered = false;          // in the running TweenSystem's top-level list
  bool nested = false;              // appended to a sequence, which now drives it
  std::weak_ptr<TweenCore> parent;  // that sequence

  double position = 0;  // timeline position, delay included
  bool started = false;
  bool captured = false;  // start values read (once, kept across loops)
  bool completed = false;
  bool killed = false;

  std::function<void()> capture;
  std::function<void(float eased, float linear)> apply;
  std::function<void()> onStart, onUpdate, onComplete;

  struct Item {
    double at = 0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Item> items;  // sorted by `at`, insertion order among equals
  double seqLength = 0;
  double lastAppendAt = 0;
  long long seqLoop = 0;
  double seqLocal = 0;

  bool finished() const { return completed || killed; }
  int EffectiveLoops() const;
  double LoopLength() const;
  double FullLength() const;  // infinity for endless loops

  void Advance(double dt) { GotoTime(position + dt); }
  void GotoTime(double p);
  void CompleteNow();
  void Rewind();
  void Release();  // drops closures and items; only outside callbacks
  void AddItem(Item item);

 private:
  bool Call(const std::function<void()>& fn);
  float Eased(float linear) const;
  void GotoValue(double p);
  void GotoSequence(double p);
  void RenderSequence(double to);
  void RenderSequenceAt(double b);
};

// Puts a new top-level core into the running TweenSystem (or leaves it detached, with a warning).
void RegisterCore(const std::shared_ptr<TweenCore>& core);

}  // namespace eng::detail
