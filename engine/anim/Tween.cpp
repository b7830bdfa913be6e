/*
 * Builds tweens and lets callers configure, query and kill them through light handles. A factory
 * packs a getter and a setter into two closures, one that reads the start values and one that
 * applies progress, and MakeValueTween stores them in a shared TweenCore which it registers with
 * the TweenSystem. Handle methods write straight into that core and later steps read it, so
 * chained settings need no commit call. The global calls near the end look up the running system
 * and pass it a predicate over cores; with no system they return zero or false.
 */
#include "engine/anim/Tween.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/anim/Sequence.h"
#include "engine/anim/TweenCore.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
// NaN, infinities and negative values all become 0, so the time arithmetic in TweenCore only meets
// finite, non-negative lengths.
float SanitizeSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }
}  // namespace

// ---- handle settings ----

template <class Self>
Self& TweenHandle<Self>::SetId(std::string id) {
  if (mCore) mCore->id = std::move(id);
  return self();
}
template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
  if (mCore) mCore->delay = SanitizeSeconds(seconds);
  return self();
}
template <class Self>
Self& TweenHandle<Self>::SetTarget(Object* target) {
  if (mCore) {
    mCore->target = Ref<Object>(target);
    // GotoTime needs this flag to tell a tween that never had a target from one whose target is
    // gone; only the latter is killed. Passing null therefore detaches the tween from its old
    // target.
    mCore->hasTarget = target != nullptr;
  }
  return self();
}
template <class Self>
Self& TweenHandle<Self>::SetUpdate(bool unscaled) {
  if (mCore) mCore->unscaled = unscaled;
  return self();
}
template <class Self>
Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
  if (mCore) {
    // Folds the input into -1 or a positive count: -5 becomes -1, 0 becomes 1 and 3 stays 3.
    mCore->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    mCore->loopType = type;
  }
  return self();
}
template <class Self>
Self& TweenHandle<Self>::OnStart(std::function<void()> fn) {
  if (mCore) mCore->onStart = std::move(fn);
  return self();
}
template <class Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> fn) {
  if (mCore) mCore->onUpdate = std::move(fn);
  return self();
}
template <class Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> fn) {
  if (mCore) mCore->onComplete = std::move(fn);
  return self();
}
template <class Self>
void TweenHandle<Self>::Kill(bool complete) {
  if (!mCore || mCore->finished()) return;
  // CompleteNow runs before the killed flag is set, because a finished core ignores GotoTime and
  // would never reach its end. A nested tween skips the jump and just stops, leaving its sequence
  // running.
  if (complete && !mCore->nested) mCore->CompleteNow();
  mCore->killed = true;
}
template <class Self>
void TweenHandle<Self>::Complete() {
  // A nested tween runs on its sequence's clock; completing it alone would break the timeline.
  if (mCore && !mCore->nested) mCore->CompleteNow();
}
template <class Self>
bool TweenHandle<Self>::IsActive() const {
  // A detached core is neither registered nor nested, so it reports inactive even though it never
  // finished.
  return mCore && !mCore->finished() && (mCore->registered || mCore->nested);
}
template <class Self>
bool TweenHandle<Self>::IsComplete() const {
  return mCore && mCore->completed;
}
template <class Self>
const std::string& TweenHandle<Self>::id() const {
  // The method returns a reference, so an empty handle needs a string that outlives the call.
  static const std::string kNone;
  return mCore ? mCore->id : kNone;
}
template <class Self>
float TweenHandle<Self>::elapsed() const {
  return mCore ? static_cast<float>(mCore->position) : 0.0f;
}

// The member templates are defined in this source file, so other translation units can link only
// against the instantiations listed here. A new handle type needs its own line.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// Shares the sequence's core instead of copying it, so a setting made through either handle shows
// in both.
Tween::Tween(const Sequence& sequence) : TweenHandle(sequence.mCore) {}

Tween& Tween::SetEase(Ease ease) {
  if (mCore) {
    mCore->ease = ease;
    // Eased looks at customEase first, so a leftover curve would override the ease chosen here.
    mCore->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(EaseFunction ease) {
  if (mCore) mCore->customEase = std::move(ease);
  return *this;
}

// ---- creation ----

namespace detail {

// Easing curves that overshoot pass t outside 0 to 1, which slerp extrapolates; normalizing
// removes the length drift of rounding.
Quat LerpUnclamped(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

void RegisterCore(const std::shared_ptr<TweenCore>& core) {
  if (TweenSystem* system = TweenSystem::Instance()) {
    system->Add(core);
    return;
  }
  // One flag for the whole process: the first detached tween logs and later ones stay quiet.
  static bool warned = false;
  if (!warned) {
    warned = true;
    spdlog::warn("tween created without a TweenSystem; it will not run (call TweenSystem::Install)");
  }
}

Tween MakeValueTween(float duration, std::function<void()> capture,
                     std::function<void(float eased, float linear)> apply, Object* target) {
  auto core = std::make_shared<TweenCore>(TweenCore::Kind::Value);
  core->duration = SanitizeSeconds(duration);
  core->capture = std::move(capture);
  core->apply = std::move(apply);
  if (target) {
    core->target = Ref<Object>(target);
    core->hasTarget = true;
  }
  // Registering before the caller has chained its settings works because Add only stores the core;
  // it is first stepped in a later walk.
  RegisterCore(core);
  return Tween(core);
}

}  // namespace detail

namespace {

template <class T>
Tween TransformTween(Transform* t, std::function<T()> get, std::function<void(T)> set, T end,
                     float duration) {
  if (!t) return Tween();
  return Tweens::To<T>(std::move(get), std::move(set), end, duration).SetTarget(t);
}

// Start position captured on start; the hops ride on the eased straight path.
Tween JumpTween(Transform* t, bool world, const Vec3& end, float power, int jumps, float duration) {
  if (!t) return Tween();
  const int hops = jumps < 1 ? 1 : jumps;
  // Shared by both closures: capture writes the start position once and apply reads it at every
  // step.
  auto from = std::make_shared<Vec3>(0);
  return detail::MakeValueTween(
      duration, [t, from, world] { *from = world ? t->position() : t->localPosition(); },
      [t, from, world, end, power, hops](float e, float linear) {
        Vec3 p = detail::LerpUnclamped(*from, end, e);
        // Skipping the arc at both ends puts the last step exactly on the line's end point,
        // whatever rounding does to the hop phase.
        if (linear > 0 && linear < 1) {
          const float s = linear * static_cast<float>(hops);
          const float f = s - std::floor(s);
          // A parabola that is 0 at f = 0 and f = 1 and peaks at power when f = 0.5. With 2 hops,
          // linear 0.25 gives s = 0.5 and the full height, while linear 0.5 gives s = 1, f = 0 and
          // a touch on the line.
          p.y += power * 4.0f * f * (1.0f - f);
        }
        if (world)
          t->SetPosition(p);
        else
          t->SetLocalPosition(p);
      },
      t);
}

}  // namespace

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> on_value) {
  // The getter returns the fixed start value, so this tween reads no outside state when it starts.
  return To<float>([from] { return from; }, std::move(on_value), to, duration);
}

Tween Tweens::ColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                      float duration) {
  return To<Color>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                   float duration) {
  struct State {
    std::function<Color()> get;
    std::function<void(Color)> set;
    float from = 0;
  };
  auto s = std::make_shared<State>(State{std::move(getter), std::move(setter)});
  return detail::MakeValueTween(
      duration, [s] { s->from = s->get ? s->get().a : 0.0f; },
      [s, alpha](float e, float) {
        if (!s->set) return;
        // Reads the colour again at each step so that changes made elsewhere to red, green or blue
        // survive; only the alpha comes from the stored start. Without a getter, alpha starts at 0
        // on a default colour.
        Color c = s->get ? s->get() : Color();
        c.a = detail::LerpUnclamped(s->from, alpha, e);
        s->set(c);
      },
      nullptr);
}

Tween Tweens::Scale(Transform* t, const Vec3& end, float duration) {
  return TransformTween<Vec3>(
      t, [t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, end, duration);
}

Tween Tweens::Scale(Transform* t, float end, float duration) { return Scale(t, Vec3(end), duration); }

Tween Tweens::LocalRotate(Transform* t, const Vec3& end_euler_degrees, float duration, RotateMode mode) {
  // Quaternions cannot express full turns, so Shortest goes through the quaternion overload. The
  // Euler path below lerps plain angles: from 0 to 720 degrees, half progress is 360.
  if (mode == RotateMode::Shortest) return LocalRotate(t, QuatFromEuler(end_euler_degrees), duration);
  return TransformTween<Vec3>(
      t, [t] { return t->localEulerAngles(); }, [t](Vec3 e) { t->SetLocalEulerAngles(e); }, end_euler_degrees,
      duration);
}

Tween Tweens::LocalRotate(Transform* t, const Quat& end, float duration) {
  return TransformTween<Quat>(
      t, [t] { return t->localRotation(); }, [t](Quat q) { t->SetLocalRotation(q); }, end, duration);
}

Tween Tweens::Rotate(Transform* t, const Quat& end_world, float duration) {
  return TransformTween<Quat>(
      t, [t] { return t->rotation(); }, [t](Quat q) { t->SetRotation(q); }, end_world, duration);
}

Tween Tweens::Move(Transform* t, const Vec3& end_world, float duration) {
  return TransformTween<Vec3>(
      t, [t] { return t->position(); }, [t](Vec3 p) { t->SetPosition(p); }, end_world, duration);
}

Tween Tweens::LocalMove(Transform* t, const Vec3& end, float duration) {
  return TransformTween<Vec3>(
      t, [t] { return t->localPosition(); }, [t](Vec3 p) { t->SetLocalPosition(p); }, end, duration);
}

Tween Tweens::Jump(Transform* t, const Vec3& end_world, float power, int jumps, float duration) {
  return JumpTween(t, true, end_world, power, jumps, duration);
}

Tween Tweens::LocalJump(Transform* t, const Vec3& end, float power, int jumps, float duration) {
  return JumpTween(t, false, end, power, jumps, duration);
}

// ---- global control ----

int Tweens::Kill(const std::string& id, bool complete) {
  TweenSystem* s = TweenSystem::Instance();
  return s ? s->KillWhere([&](const detail::TweenCore& c) { return c.id == id; }, complete) : 0;
}

int Tweens::KillAll(bool complete) {
  TweenSystem* s = TweenSystem::Instance();
  return s ? s->KillWhere([](const detail::TweenCore&) { return true; }, complete) : 0;
}

int Tweens::KillTarget(const Object* target, bool complete) {
  TweenSystem* s = TweenSystem::Instance();
  if (!s || !target) return 0;
  // Matches by instance id, and tests hasTarget first so that tweens without a target are left
  // out.
  const ObjectId id = target->GetInstanceID();
  return s->KillWhere([id](const detail::TweenCore& c) { return c.hasTarget && c.target.id() == id; },
                      complete);
}

bool Tweens::IsActive(const std::string& id) {
  TweenSystem* s = TweenSystem::Instance();
  return s && s->AnyActive([&](const detail::TweenCore& c) { return c.id == id; });
}

int Tweens::ActiveCount() {
  TweenSystem* s = TweenSystem::Instance();
  return s ? s->ActiveCount() : 0;
}

}  // namespace eng
