/*
 * Keeps the list of top-level cores and advances it once per frame. Factories append through Add,
 * AfterRoutines walks the list, and Sweep then drops cores that finished or were moved into a
 * sequence. Between sweeps such cores stay listed, so each query and walk has to skip them.
 */
#include "engine/anim/TweenSystem.h"

#include <algorithm>

#include "engine/anim/TweenCore.h"

namespace eng {

TweenSystem* TweenSystem::mInstance = nullptr;

TweenSystem::TweenSystem() { mInstance = this; }

TweenSystem::~TweenSystem() {
  if (mInstance == this) mInstance = nullptr;
  std::vector<std::shared_ptr<detail::TweenCore>> all;
  all.swap(mTweens);
  for (auto& c : all) {
    c->registered = false;
    // A nested core is still driven by its sequence, so its closures must stay.
    if (!c->nested) c->Release();
  }
}

TweenSystem* TweenSystem::Install(Engine& engine) {
  if (TweenSystem* s = engine.GetSubsystem<TweenSystem>()) return s;
  return engine.AddSubsystem(std::make_unique<TweenSystem>());
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> core) {
  core->registered = true;
  mTweens.push_back(std::move(core));
}

void TweenSystem::AfterRoutines(float dt, float unscaled_dt) {
  if (mWalking) return;
  mWalking = true;
  // Nothing is erased during the walk, so indices below n stay valid while Add appends.
  const size_t n = mTweens.size();  // tweens added by callbacks wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    // A copy, because an Add from a callback can reallocate the vector.
    std::shared_ptr<detail::TweenCore> c = mTweens[i];
    if (c->finished() || c->nested) continue;
    c->Advance(c->unscaled ? unscaled_dt : dt);
  }
  mWalking = false;
  Sweep();
}

void TweenSystem::Sweep() {
  std::vector<std::shared_ptr<detail::TweenCore>> done;
  // Stable, so the surviving tweens keep updating in creation order.
  auto keep = std::stable_partition(mTweens.begin(), mTweens.end(),
                                    [](const auto& c) { return !c->finished() && !c->nested; });
  done.assign(std::make_move_iterator(keep), std::make_move_iterator(mTweens.end()));
  mTweens.erase(keep, mTweens.end());
  // Released after leaving the list: dropping a closure may run destructors that call back here.
  for (auto& c : done) {
    c->registered = false;
    if (!c->nested) c->Release();
  }
}

int TweenSystem::KillWhere(const std::function<bool(const detail::TweenCore&)>& match, bool complete) {
  int count = 0;
  const size_t n = mTweens.size();  // completing may create tweens; those are not matched
  for (size_t i = 0; i < n && i < mTweens.size(); ++i) {
    std::shared_ptr<detail::TweenCore> c = mTweens[i];
    if (c->finished() || c->nested || !match(*c)) continue;
    ++count;
    if (complete) c->CompleteNow();
    // Only marks the core; erasing here would shift the list under a walk that may be calling. The
    // next Sweep removes it.
    c->killed = true;
  }
  return count;
}

int TweenSystem::ActiveCount() const {
  return static_cast<int>(std::count_if(mTweens.begin(), mTweens.end(),
                                        [](const auto& c) { return !c->finished() && !c->nested; }));
}

bool TweenSystem::AnyActive(const std::function<bool(const detail::TweenCore&)>& match) const {
  return std::any_of(mTweens.begin(), mTweens.end(),
                     [&](const auto& c) { return !c->finished() && !c->nested && match(*c); });
}

}  // namespace eng
