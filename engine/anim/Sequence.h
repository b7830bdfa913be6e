#pragma once
// A timeline of tweens, intervals and callbacks, played as one tween:
//
//   Tweens::Sequence()
//       .AppendInterval(0.8f)
//       .AppendCallback([this] { StartFight(); })
//       .AppendInterval(0.5f)
//       .AppendCallback([this] { HideCanvas(); })
//       .SetId("BattleStart");
//
// Times are seconds from the sequence's start. Append puts an item at the current end of the
// timeline, Join at the start of the item appended last, Insert at a given time. A long frame
// step is split at every item boundary, so callbacks and nested completions always run in
// timeline order, each exactly once per loop; a callback at time t runs in the first update
// that reaches t (items at 0 in the first update). An appended tween belongs to the sequence
// from then on: it no longer runs on its own, and its delay counts inside its slot. Sequences
// loop with LoopType::Restart only (Yoyo plays as Restart).
#include "engine/anim/Tween.h"

namespace eng {

class Sequence : public TweenHandle<Sequence> {
 public:
  Sequence() = default;

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float at_seconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at_seconds, std::function<void()> fn);
  // Length of one loop so far, in seconds.
  float duration() const;

  // Engine-internal: wraps a core made by Tweens::Sequence().
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}

 private:
  bool Adopt(const Tween& tween);
  friend class Tweens;
  friend class Tween;
};

}  // namespace eng
