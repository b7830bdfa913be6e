#pragma once
// A shared burst effect: Emit throws a fixed number of particles from a point (hit sparks,
// explosions, coin bursts); any number of hits share one system, so a battle creates no objects
// for its effects. The look is set in game terms below and drawn by the engine's CPU particle
// system on the same object (camera-facing quads in world space that fly on their own).
//
// Randomness is the particle system's own generator, so effects never change the fight's
// random sequence.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
class ParticleSystem;
}

namespace gs {

struct ParticleBurstLook {
  eng::PrimitiveMesh mMesh = eng::PrimitiveMesh::Box;  // Sphere: soft round glows; others: hard flakes
  eng::gfx::MaterialKind mMaterial = eng::gfx::MaterialKind::Unlit;
  eng::Color mColor{1, 0.8f, 0.3f, 1};
  eng::Color mColorAlt{1, 0.5f, 0.1f, 1};    // each particle takes a colour between the two
  float mSizeMin = 0.08f, mSizeMax = 0.16f;  // metres at birth
  float mSpeedMin = 1.5f, mSpeedMax = 3.5f;  // metres per second
  float mUpward = 1.0f;                      // upward bias: narrows the spray toward the sky
  float mGravity = -9.0f;                    // metres per second squared along y
  float mLifeMin = 0.25f, mLifeMax = 0.45f;  // seconds
  float mGrowth = 0.0f;                      // size change per second relative to birth size
  float mSpread = 0.1f;                      // radius of the birth area, metres
  eng::Vec3 mAspect{1, 1, 1};                // kept for looks that suggest a shape (flat coins)
  int mCapacity = 32;                        // particles alive at once
};

class ParticleBurst : public eng::Component {
 public:
  ParticleBurst() = default;
  explicit ParticleBurst(const ParticleBurstLook& look) : mLook(look) {}
  bool WantsUpdates() const override { return false; }

  ParticleBurstLook mLook;
  float mScale = 1;  // uniform scale of sizes, speeds and spread (explosion scale)

  // Emission point: where the system's object stands.
  void Emit(int count);
  void EmitAt(const eng::Vec3& position, int count);
  // New colours for the particles emitted from now on (coin variants).
  void SetColors(const eng::Color& color, const eng::Color& alt);
  int aliveCount() const;
  int emittedCount() const { return mEmitted; }  // since creation, for tests and read-outs

  void Awake() override;

 private:
  void Apply();  // look and scale onto the particle system (no allocation)

  eng::Ref<eng::ParticleSystem> mSystem;
  int mEmitted = 0;
};

}  // namespace gs
