#pragma once
// CPU particles: hit sparks, explosions, coin bursts, trails behind projectiles, fireworks.
// Particles live in world space: once emitted they fly on their own (gravity, drag) whatever the
// emitter does next, so a trail is simply a moving emitter with an emission rate.
//
// Simulated in Update on the scaled clock (or the unscaled one), drawn by the RenderSystem as
// camera-facing quads of the object's layer. Randomness comes from a generator of the system's
// own, seeded from the engine Random when the system wakes (or by SetSeed): runs with the same
// engine seed repeat exactly, and effects do not shift the game's own random numbers.
//
// Playing: Play() starts the emission cycle (bursts at their times, rate over time and over
// distance) for `duration` seconds, repeating when `loop`. Stop() ends the emission; particles
// already out fade out by their lifetime. Emit(n) throws n particles at once, playing or not.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace eng {

// A value picked uniformly between two bounds for each new particle.
struct ParticleRange {
  float min = 1;
  float max = 1;
};

struct TimedBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
};

// Colour over the particle's life: linear between keys (t 0..1 of its lifetime). Empty: white.
struct ParticleGradient {
  struct Key {
    float t;
    Color color;
  };
  std::vector<Key> keys;
  Color Evaluate(float t) const;
};

struct ParticleSettings {
  float duration = 1;  // seconds of one emission cycle
  bool loop = false;
  bool playOnAwake = false;
  bool useUnscaledTime = false;  // effects over paused panels
  int maxParticles = 256;        // alive at once; emission beyond it is dropped

  float rateOverTime = 0;      // particles per second while playing
  float rateOverDistance = 0;  // particles per world unit the emitter moved (trails)
  std::vector<TimedBurst> bursts;

  ParticleRange startLifetime{0.6f, 1.0f};  // seconds
  ParticleRange startSpeed{2, 4};           // world units per second
  ParticleRange startSize{0.15f, 0.25f};    // world units
  ParticleRange startRotation{0, 0};        // degrees
  ParticleRange angularVelocity{0, 0};      // degrees per second
  Color startColorA{1, 1, 1, 1};            // each particle starts between A and B
  Color startColorB{1, 1, 1, 1};

  // Direction: a cone around `coneAxis` (the emitter's local space), `coneAngle` degrees from the
  // axis (0 a thin jet, 90 a hemisphere, 180 every way). New particles start within
  // `shapeRadius` of the emitter.
  Vec3 coneAxis{0, 1, 0};
  float coneAngle = 25;
  float shapeRadius = 0;

  Vec3 gravity{0, -9.81f, 0};  // world units per second², times gravityModifier
  float gravityModifier = 0;
  float drag = 0;  // v ← v / (1 + drag·dt)

  // Size multiplier from birth to death (linear), and colour (× start colour) over life.
  float sizeOverLifeStart = 1;
  float sizeOverLifeEnd = 1;
  ParticleGradient colorOverLife;

  gfx::ParticleShape shape = gfx::ParticleShape::Soft;
};

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;       // seconds
    float lifetime = 1;  // seconds, > 0
    float size = 0.2f;
    float rotation = 0;  // degrees
    float spin = 0;      // degrees per second
    Color color{1, 1, 1, 1};
  };

  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings settings) : mSettings(std::move(settings)) {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  ParticleSettings& settings() { return mSettings; }
  const ParticleSettings& settings() const { return mSettings; }

  // Starts (or restarts) the emission cycle at its beginning; particles already out stay.
  void Play();
  // Ends the emission; with `clear` the particles out vanish at once.
  void Stop(bool clear = false);
  void Clear();
  // Throws `count` particles now, from where the emitter is (capped by maxParticles).
  void Emit(int count);
  // Advances by `dt` seconds (Update does this with the frame time; tests may call it).
  void Simulate(float dt);

  // Emitting, or a finished cycle whose particles are still out (false after Stop()).
  bool isPlaying() const { return mPlaying; }
  bool isEmitting() const { return mEmitting; }
  bool isAlive() const { return !mParticles.empty() || mEmitting; }
  float time() const { return mCycleTime; }  // seconds into the current cycle
  int particleCount() const { return static_cast<int>(mParticles.size()); }
  const std::vector<Particle>& particles() const { return mParticles; }

  // Restarts the generator; the same seed and the same calls give the same particles.
  void SetSeed(uint64_t seed);

  // Every enabled system, for the render walk.
  static const std::vector<ParticleSystem*>& Enabled();
  // Size and colour of a particle now (over-life curves applied).
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

 private:
  float Next01();
  float Pick(const ParticleRange& r);
  void Spawn(const Vec3& origin, const Quat& rotation);
  void EmitAt(int count, const Vec3& origin, const Quat& rotation);
  void RunEmission(float dt);

  ParticleSettings mSettings;
  std::vector<Particle> mParticles;
  uint64_t mRng = 0x9E3779B97F4A7C15ull;
  bool mSeeded = false;
  bool mPlaying = false;
  bool mEmitting = false;
  float mCycleTime = 0;
  float mRateCarry = 0;      // fractional particles owed by the rate over time
  float mDistanceCarry = 0;  // by the rate over distance
  Vec3 mLastPosition{0};
  bool mHasLastPosition = false;
  size_t mSlot = SIZE_MAX;
};

}  // namespace eng
