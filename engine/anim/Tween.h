#pragma once
// Value animation: tween a value from wherever it is when the tween starts (after its delay) to
// an end value over a duration, shaped by an ease (default OutQuad).
//
//   Tweens::Scale(panel->transform(), 1.2f, 0.1f).SetEase(Ease::OutBack).SetId("Pulse");
//   Tweens::To([&] { return mFill; }, [&](float v) { mFill = v; }, 1.0f, 0.5f).OnComplete(...);
//
// Tweens run in the "tweens" phase of the frame (after routines, before LateUpdate), driven by
// the TweenSystem, which the game installs once per Engine (TweenSystem::Install). Without it a
// tween is created detached: it never runs, IsActive() is false, and a warning is logged once.
// A tween's clock starts at the first tween phase after its creation, which advances it by that
// frame's delta time; tweens made inside a tween callback start in the next frame. A tween of
// zero duration completes on its first update. Durations and delays are seconds of scaled game
// time, or of unscaled time after SetUpdate(true).
//
// Handles are cheap shared references; a default-constructed handle is empty and every call on
// it does nothing. Configure a tween right after creating it: the settings are read as it runs.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/anim/Ease.h"
#include "engine/anim/TweenTypes.h"
#include "engine/core/Math.h"

namespace eng {

class Object;
class Transform;
class Tween;
class Sequence;
namespace detail {
struct TweenCore;
}

// The settings shared by tweens and sequences; each returns the handle for chaining.
template <class Self>
class TweenHandle {
 public:
  // A tag for Tweens::Kill(id) / IsActive(id); "" means none.
  Self& SetId(std::string id);
  Self& SetDelay(float seconds);
  // The tween ends silently (no OnComplete) once `target` is destroyed. Transform shortcuts set
  // their transform as target already.
  Self& SetTarget(Object* target);
  // true: runs on unscaled time, so it plays on while timeScale is 0.
  Self& SetUpdate(bool unscaled = true);
  // loops: number of plays, -1 for ever (a tween inside a sequence plays once instead).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  Self& OnStart(std::function<void()> fn);     // once, when the delay is over
  Self& OnUpdate(std::function<void()> fn);    // after every update that moved the value
  Self& OnComplete(std::function<void()> fn);  // once, at the end of the last loop

  // Stops the tween where it is; with complete = true it first jumps to the end (OnComplete runs).
  void Kill(bool complete = false);
  // Jumps to the end of the last loop (endless loops: of the current loop) and completes.
  void Complete();
  // Created in a running TweenSystem (or a sequence) and neither completed nor killed.
  bool IsActive() const;
  bool IsComplete() const;
  const std::string& id() const;
  // Seconds played so far, delay included.
  float elapsed() const;
  explicit operator bool() const { return mCore != nullptr; }

 protected:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : mCore(std::move(core)) {}
  Self& self() { return static_cast<Self&>(*this); }
  std::shared_ptr<detail::TweenCore> mCore;
  friend class Tween;
  friend class Sequence;
  friend class Tweens;
};

class Tween : public TweenHandle<Tween> {
 public:
  Tween() = default;
  Tween(const Sequence& sequence);  // a sequence nests like any tween
  Tween& SetEase(Ease ease);
  Tween& SetEase(EaseFunction ease);  // custom curve; 0 and 1 stay exact

  // Engine-internal: wraps a core made by the factories.
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
};

namespace detail {
template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Vec4> || std::is_same_v<T, Color> || std::is_same_v<T, Quat>;
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Vec4 LerpUnclamped(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }
inline Color LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Quat LerpUnclamped(const Quat& a, const Quat& b, float t);  // slerp, the short way
// capture reads the start values; apply sets the value for eased and linear progress.
Tween MakeValueTween(float duration, std::function<void()> capture,
                     std::function<void(float eased, float linear)> apply, Object* target);
}  // namespace detail

// Factories and global control. All of them are safe to call from tween, sequence, animator
// event and routine callbacks.
class Tweens {
 public:
  // Generic: getter is read when the tween starts, setter gets every intermediate value.
  // T is float, Vec2, Vec3, Vec4, Color or Quat (slerped).
  template <class T>
  static Tween To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    static_assert(detail::kTweenable<T>, "tweenable types: float, Vec2, Vec3, Vec4, Color, Quat");
    struct State {
      std::function<T()> get;
      std::function<void(T)> set;
      T from;
      T end;
    };
    auto s = std::make_shared<State>(State{std::move(getter), std::move(setter), end, end});
    return detail::MakeValueTween(
        duration,
        [s] {
          if (s->get) s->from = s->get();
        },
        [s](float e, float) {
          if (s->set) s->set(detail::LerpUnclamped(s->from, s->end, e));
        },
        nullptr);
  }
  // A float from `from` to `to`; on_value gets every intermediate value.
  static Tween Float(float from, float to, float duration, std::function<void(float)> on_value);
  static Tween ColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                       float duration);
  // Alpha only; the colour's other channels stay as the getter reports them at each step.
  static Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                    float duration);

  // Transform shortcuts; each targets its transform (a null transform gives an empty handle).
  static Tween Scale(Transform* t, const Vec3& end, float duration);
  static Tween Scale(Transform* t, float end, float duration);  // uniform
  static Tween LocalRotate(Transform* t, const Vec3& end_euler_degrees, float duration,
                           RotateMode mode = RotateMode::Shortest);
  static Tween LocalRotate(Transform* t, const Quat& end, float duration);
  static Tween Rotate(Transform* t, const Quat& end_world, float duration);
  static Tween Move(Transform* t, const Vec3& end_world, float duration);
  static Tween LocalMove(Transform* t, const Vec3& end, float duration);
  // An arc from the current world position to `end`: `jumps` hops of `power` units above the
  // straight line between them; the ease shapes the travel, the hops stay evenly timed.
  static Tween Jump(Transform* t, const Vec3& end_world, float power, int jumps, float duration);
  static Tween LocalJump(Transform* t, const Vec3& end, float power, int jumps, float duration);

  // `fn` after `seconds` (a sequence of an interval and a callback).
  static eng::Sequence DelayedCall(float seconds, std::function<void()> fn);
  // An empty timeline to Append / Join / Insert into; see Sequence.h.
  static eng::Sequence Sequence();

  // Kill the top-level tweens and sequences tagged `id` (complete = true: jump to the end first).
  static int Kill(const std::string& id, bool complete = false);
  static int KillAll(bool complete = false);
  static int KillTarget(const Object* target, bool complete = false);
  static bool IsActive(const std::string& id);
  // Running top-level tweens and sequences (nested ones count with their sequence).
  static int ActiveCount();
};

}  // namespace eng
