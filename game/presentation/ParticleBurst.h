#pragma once
// A small CPU particle system: a fixed set of primitive objects, built once, that Emit scatters
// from a point; each flies, falls and shrinks over its life, then hides until it is emitted again.
// Any number of hits share one system (the oldest particles are taken over when all are busy), so
// a battle creates no objects for its sparks, explosions and coin bursts.
//
// Visual randomness comes from the system's own generator, not eng::Random, so effects never
// change the fight's random sequence.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace gs {

struct ParticleBurstLook {
  eng::PrimitiveMesh mMesh = eng::PrimitiveMesh::Box;
  eng::gfx::MaterialKind mMaterial = eng::gfx::MaterialKind::Unlit;
  eng::Color mColor{1, 0.8f, 0.3f, 1};
  eng::Color mColorAlt{1, 0.5f, 0.1f, 1};  // each particle takes a colour between the two
  float mSizeMin = 0.08f, mSizeMax = 0.16f;    // metres at birth
  float mSpeedMin = 1.5f, mSpeedMax = 3.5f;    // metres per second, random direction
  float mUpward = 1.0f;                        // extra upward speed
  float mGravity = -9.0f;                      // metres per second squared along y
  float mLifeMin = 0.25f, mLifeMax = 0.45f;    // seconds
  float mGrowth = 0.0f;                        // size change per second relative to birth size
  float mSpread = 0.1f;                        // radius of the birth area, metres
  eng::Vec3 mAspect{1, 1, 1};                  // per-axis size factor (flat coins, long streaks)
  int mCapacity = 32;                          // particles the system owns
};

class ParticleBurst : public eng::Component {
 public:
  ParticleBurst() = default;
  explicit ParticleBurst(const ParticleBurstLook& look) : mLook(look) {}

  ParticleBurstLook mLook;
  float mScale = 1;  // uniform scale of sizes, speeds and spread (explosion scale)

  // Emission point: where the system's object stands.
  void Emit(int count);
  void EmitAt(const eng::Vec3& position, int count);
  // Shows the look's colours in a new tint (coin variants), for the particles emitted from now on.
  void SetColors(const eng::Color& color, const eng::Color& alt);
  int aliveCount() const { return mAlive; }
  int emittedCount() const { return mEmitted; }  // since creation, for tests and read-outs

  void Awake() override;
  void Update() override;

 private:
  struct Particle {
    eng::Ref<eng::Transform> transform;
    eng::Vec3 position{0};
    eng::Vec3 velocity{0};
    float size = 0;
    float age = 0;
    float life = 0;
    bool alive = false;
  };
  void Build();
  float Rand01();
  float RandRange(float a, float b) { return a + (b - a) * Rand01(); }

  std::vector<Particle> mParticles;
  std::vector<eng::Ref<eng::MeshRenderer>> mRenderers;
  size_t mNext = 0;
  int mAlive = 0;
  int mEmitted = 0;
  uint32_t mRng = 0x9e3779b9u;
  bool mBuilt = false;
};

}  // namespace gs
