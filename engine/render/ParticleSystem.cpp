/*
 * Moves, ages and spawns world-space particles on the CPU. Update picks the clock and hands the
 * frame time to Simulate, which first advances and removes the old particles and then lets
 * RunEmission add new ones. Bursts, both emission rates and manual Emit calls go through EmitAt,
 * which applies the particle cap before Spawn rolls each particle. The random draws share one
 * generator state, so their order and number are part of what makes a run repeatable. OnEnable and
 * OnDisable keep the shared list that Enabled hands out.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {

std::vector<ParticleSystem*>& List() {
  // The list is allocated once and never freed, so it stays usable even while static objects are
  // being destroyed at exit.
  static auto* v = new std::vector<ParticleSystem*>;
  return *v;
}

constexpr float kMinLifetime = 0.01f;
// One long frame must not throw a flood of particles or tunnel through a whole cycle.
constexpr float kMaxStep = 0.25f;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Finds the first key at or after t and blends from the key before it, so the keys must be sorted
// by t. With keys at 0 and 0.5, t = 0.25 blends halfway. Outside the keys the nearest end colour
// holds.
Color ParticleGradient::Evaluate(float t) const {
  if (keys.empty()) return Color(1, 1, 1, 1);
  // Written as a negated comparison so that a NaN t also ends here.
  if (!(t > keys.front().t)) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (t <= b.t) {
      const float span = b.t - a.t;
      // Two keys at almost the same t make a hard step: the later colour is taken instead of
      // dividing by a tiny span.
      return Color::Lerp(a.color, b.color, span > 1e-6f ? (t - a.t) / span : 1.0f);
    }
  }
  return keys.back().color;
}

void ParticleSystem::Awake() {
  // Seeded once from the engine generator, so the whole run stays repeatable.
  if (!mSeeded) {
    // Two draws in two statements: within one expression their order is the compiler's choice.
    const uint64_t high = Random::NextU32();
    SetSeed((high << 32) | Random::NextU32());
  }
}

void ParticleSystem::OnEnable() {
  if (mSlot == SIZE_MAX) {
    mSlot = List().size();
    List().push_back(this);
  }
  if (mSettings.playOnAwake) Play();
}

// Removes in constant time by moving the last system into the freed slot, so the list does not
// keep the enabling order. mSlot is reset last because this system may itself be the last one.
void ParticleSystem::OnDisable() {
  if (mSlot == SIZE_MAX) return;
  auto& v = List();
  ParticleSystem* last = v.back();
  v[mSlot] = last;
  last->mSlot = mSlot;
  v.pop_back();
  mSlot = SIZE_MAX;
}

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() { return List(); }

// Marks the system as seeded, so a seed set before Awake is kept and Awake takes nothing from the
// engine generator.
void ParticleSystem::SetSeed(uint64_t seed) {
  mRng = seed ^ 0x9E3779B97F4A7C15ull;
  mSeeded = true;
}

float ParticleSystem::Next01() {
  // splitmix64: small, fast and good enough for sparks.
  uint64_t z = (mRng += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and always
  // below 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

// Takes one draw even when min equals max, so changing a range does not shift the draws that
// follow.
float ParticleSystem::Pick(const ParticleRange& r) {
  const float u = Next01();
  return r.min + (r.max - r.min) * u;
}

void ParticleSystem::Play() {
  mPlaying = true;
  mEmitting = true;
  mCycleTime = 0;
  mRateCarry = 0;
  mDistanceCarry = 0;
  mHasLastPosition = false;
}

void ParticleSystem::Stop(bool clear) {
  mEmitting = false;
  mPlaying = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { mParticles.clear(); }

void ParticleSystem::Emit(int count) {
  if (count <= 0 || !gameObject()) return;
  const Transform* t = transform();
  EmitAt(count, t->position(), t->rotation());
}

void ParticleSystem::EmitAt(int count, const Vec3& origin, const Quat& rotation) {
  // Emission is cut to the free room: with a cap of 256 and 250 alive, a request for 10 gives 6.
  const int room = std::max(0, mSettings.maxParticles - static_cast<int>(mParticles.size()));
  count = std::min(count, room);
  if (count <= 0 || !Finite(origin)) return;
  if (mParticles.capacity() < static_cast<size_t>(mSettings.maxParticles))
    mParticles.reserve(static_cast<size_t>(std::max(mSettings.maxParticles, 0)));
  for (int i = 0; i < count; ++i) Spawn(origin, rotation);
}

void ParticleSystem::Spawn(const Vec3& origin, const Quat& rotation) {
  const ParticleSettings& s = mSettings;
  // A direction uniformly spread over the cone's cap around +Y, turned onto the axis.
  const float angle = std::clamp(s.coneAngle, 0.0f, 180.0f) * kPi / 180.0f;
  // The cosine, not the angle, is picked uniformly, since equal steps of it cover equal areas of
  // the sphere. At 90 degrees it runs from 1 down to 0; picking the angle would crowd particles
  // around the axis.
  const float cosTheta = 1.0f - Next01() * (1.0f - std::cos(angle));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = 2.0f * kPi * Next01();
  Vec3 dir(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  const float axisLen = glm::length(s.coneAxis);
  if (std::isfinite(axisLen) && axisLen > 1e-6f) {
    dir = Quat(Vec3(0, 1, 0), s.coneAxis / axisLen) * dir;  // handles the opposite axis too
  }
  // The emitter's rotation comes last because coneAxis is given in the emitter's local space.
  dir = rotation * dir;

  Particle p;
  p.position = origin;
  if (s.shapeRadius > 0) {
    // Uniform in the ball: radius by the cube root.
    const float r = s.shapeRadius * std::cbrt(Next01());
    const float z = 2.0f * Next01() - 1.0f;
    const float a = 2.0f * kPi * Next01();
    const float xy = std::sqrt(std::max(0.0f, 1.0f - z * z));
    p.position += r * Vec3(xy * std::cos(a), z, xy * std::sin(a));
  }
  p.velocity = dir * Pick(s.startSpeed);
  // The lower bound keeps the age / lifetime division in SizeOf and ColorOf away from zero.
  p.lifetime = std::max(kMinLifetime, Pick(s.startLifetime));
  p.size = std::max(0.0f, Pick(s.startSize));
  p.rotation = Pick(s.startRotation);
  p.spin = Pick(s.angularVelocity);
  p.color = Color::Lerp(s.startColorA, s.startColorB, Next01());
  mParticles.push_back(p);
}

void ParticleSystem::Update() {
  Simulate(mSettings.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (!std::isfinite(dt) || dt <= 0) return;
  dt = std::min(dt, kMaxStep);
  const ParticleSettings& s = mSettings;
  const Vec3 pull =
      Finite(s.gravity) && std::isfinite(s.gravityModifier) ? s.gravity * s.gravityModifier : Vec3(0);
  // This form stays between 0 and 1 for large drag too, so drag never reverses a velocity: drag 4
  // with dt 0.25 gives 0.5.
  const float damping = s.drag > 0 && std::isfinite(s.drag) ? 1.0f / (1.0f + s.drag * dt) : 1.0f;
  for (Particle& p : mParticles) {
    p.age += dt;
    p.velocity = (p.velocity + pull * dt) * damping;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Removal comes before emission, so the dead make room under maxParticles and new particles are
  // not aged in the step that creates them.
  std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.lifetime || !Finite(p.position); });
  if (mEmitting) RunEmission(dt);
  if (!mEmitting && mParticles.empty()) mPlaying = false;
}

void ParticleSystem::RunEmission(float dt) {
  if (!gameObject()) return;
  const ParticleSettings& s = mSettings;
  const Transform* t = transform();
  const Vec3 here = t->position();
  const Quat rot = t->rotation();
  // The floor of a millisecond makes each pass of the loop below cover some time even when the
  // duration is zero or invalid.
  const float duration = s.duration > 1e-3f && std::isfinite(s.duration) ? s.duration : 1e-3f;

  // Splits the step at cycle ends. With a looping duration of 1, a cycle time of 0.9 and dt 0.25,
  // the first pass covers 0.9 to 1 and the second 0 to 0.15.
  float remaining = dt;
  while (remaining > 0 && mEmitting) {
    const float from = mCycleTime;
    const float to = std::min(duration, from + remaining);
    remaining -= to - from;
    // The start is included and the end is not, so a burst on the border between two steps fires
    // once.
    for (const TimedBurst& b : s.bursts)
      if (b.count > 0 && b.time >= from && b.time < to) EmitAt(b.count, here, rot);
    if (s.rateOverTime > 0 && std::isfinite(s.rateOverTime)) {
      // The fraction is carried over: 10 per second over 0.25 s owes 2.5, so 2 go out now and the
      // next such step emits 3.
      mRateCarry += s.rateOverTime * (to - from);
      const int n = static_cast<int>(mRateCarry);
      mRateCarry -= static_cast<float>(n);
      EmitAt(n, here, rot);
    }
    mCycleTime = to;
    if (to >= duration) {
      if (s.loop) {
        mCycleTime = 0;
      } else {
        mEmitting = false;
      }
    }
    if (to <= from) break;  // nothing left to advance
  }

  // Trails: particles spread along the way the emitter moved this frame.
  if (s.rateOverDistance > 0 && std::isfinite(s.rateOverDistance) && mHasLastPosition) {
    const float moved = glm::length(here - mLastPosition);
    if (std::isfinite(moved) && moved > 0) {
      mDistanceCarry += s.rateOverDistance * moved;
      const int n = static_cast<int>(mDistanceCarry);
      mDistanceCarry -= static_cast<float>(n);
      for (int i = 0; i < n; ++i) {
        // Runs from 1/n to 1, so the last particle lands on the current position and none repeats
        // the previous one.
        const float f = (static_cast<float>(i) + 1.0f) / static_cast<float>(n);
        EmitAt(1, mLastPosition + (here - mLastPosition) * f, rot);
      }
    }
  }
  // Recorded even when no distance rate is set, so turning one on later does not draw a trail from
  // an old place.
  mLastPosition = here;
  mHasLastPosition = true;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return p.size *
         (mSettings.sizeOverLifeStart + (mSettings.sizeOverLifeEnd - mSettings.sizeOverLifeStart) * t);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  if (mSettings.colorOverLife.keys.empty()) return p.color;
  const Color g = mSettings.colorOverLife.Evaluate(std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
  return Color(p.color.r * g.r, p.color.g * g.g, p.color.b * g.b, p.color.a * g.a);
}

}  // namespace eng
