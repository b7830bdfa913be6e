/*
 * Builds a timeline by placing child tweens and callbacks at start times in one shared core, which
 * is registered like a tween. Each call that adds a tween goes through Adopt first and leaves the
 * timeline unchanged if that refuses. Calls on an empty handle do nothing.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TweenCore.h"

namespace eng {

eng::Sequence Tweens::Sequence() {
  auto core = std::make_shared<detail::TweenCore>(detail::TweenCore::Kind::Sequence);
  core->ease = Ease::Linear;
  detail::RegisterCore(core);
  return eng::Sequence(core);
}

eng::Sequence Tweens::DelayedCall(float seconds, std::function<void()> fn) {
  return Sequence().AppendInterval(seconds).AppendCallback(std::move(fn));
}

// Takes over a tween that is unfinished and not yet nested. Walking up the parents stops loops: if
// A holds B, appending A to B reaches A and is refused.
bool Sequence::Adopt(const Tween& tween) {
  const auto& child = tween.mCore;
  if (!mCore || mCore->finished() || !child || child->nested || child->finished()) return false;
  // A sequence cannot hold itself, directly or through a nested sequence.
  for (std::shared_ptr<detail::TweenCore> p = mCore; p; p = p->parent.lock())
    if (p == child) return false;
  child->nested = true;
  child->parent = mCore;
  return true;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (!Adopt(tween)) return *this;
  // The start is remembered for Join. With 0.8 s already on the timeline, this tween and those
  // joined to it start at 0.8; intervals, callbacks and inserts do not move that mark.
  const double at = mCore->seqLength;
  mCore->lastAppendAt = at;
  mCore->AddItem({at, tween.mCore, nullptr});
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (!Adopt(tween)) return *this;
  mCore->AddItem({mCore->lastAppendAt, tween.mCore, nullptr});
  return *this;
}

Sequence& Sequence::Insert(float at_seconds, const Tween& tween) {
  if (!Adopt(tween)) return *this;
  // A negative or non-finite time becomes the start of the timeline.
  const double at = std::isfinite(at_seconds) ? std::max(0.0f, at_seconds) : 0.0;
  mCore->AddItem({at, tween.mCore, nullptr});
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // An interval is not an item; it only moves the end that the next append uses.
  if (mCore && std::isfinite(seconds) && seconds > 0) mCore->seqLength += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (mCore && fn) mCore->AddItem({mCore->seqLength, nullptr, std::move(fn)});
  return *this;
}

Sequence& Sequence::InsertCallback(float at_seconds, std::function<void()> fn) {
  if (!mCore || !fn) return *this;
  const double at = std::isfinite(at_seconds) ? std::max(0.0f, at_seconds) : 0.0;
  mCore->AddItem({at, nullptr, std::move(fn)});
  return *this;
}

float Sequence::duration() const { return mCore ? static_cast<float>(mCore->seqLength) : 0.0f; }

}  // namespace eng
