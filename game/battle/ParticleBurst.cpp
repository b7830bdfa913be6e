/*
 * Translates a burst look, given in metres and seconds, into the settings of a particle system on
 * the same object and emits from it. Awake finds or adds that system; EmitAt reapplies look and
 * scale, moves the object to the burst point and then emits. Changes to mLook or mScale therefore
 * take hold at the next burst.
 */
#include "game/battle/ParticleBurst.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace gs {

void ParticleBurst::Awake() {
  eng::ParticleSystem* ps = gameObject()->GetComponent<eng::ParticleSystem>();
  if (!ps) ps = gameObject()->AddComponent<eng::ParticleSystem>();
  mSystem = ps;
  ps->settings().colorOverLife.keys = {{0.0f, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 0.9f}}, {1.0f, {1, 1, 1, 0}}};
  Apply();
}

// Plain fields only: called at every burst, so it must not allocate.
void ParticleBurst::Apply() {
  eng::ParticleSystem* ps = mSystem.Get();
  if (!ps) return;
  const ParticleBurstLook& l = mLook;
  // A negative scale counts as 0. The scale affects speed, size and birth radius, but not lifetime
  // or gravity.
  const float s = std::max(0.0f, mScale);
  eng::ParticleSettings& p = ps->settings();
  p.maxParticles = std::max(1, l.mCapacity);
  p.startLifetime = {l.mLifeMin, l.mLifeMax};
  p.startSpeed = {l.mSpeedMin * s, l.mSpeedMax * s};
  p.startSize = {l.mSizeMin * s, l.mSizeMax * s};
  p.startColorA = l.mColor;
  p.startColorB = l.mColorAlt;
  p.coneAxis = {0, 1, 0};
  // The stronger the upward bias against the spray speed, the narrower the cone.
  const float speed = std::max(0.01f, 0.5f * (l.mSpeedMin + l.mSpeedMax));
  // With the default look, speed is 2.5 and mUpward 1: 90 - 45 * (1 / 3.5) gives about 77 degrees.
  p.coneAngle = std::clamp(90.0f - 45.0f * (l.mUpward / (l.mUpward + speed)), 20.0f, 90.0f);
  p.shapeRadius = l.mSpread * s;
  p.gravity = {0, -9.81f, 0};
  // Undoes the -9.81 above: a look gravity of -9 gives a factor of about 0.917, which brings the
  // pull back to -9.
  p.gravityModifier = -l.mGravity / 9.81f;
  p.sizeOverLifeStart = 1;
  p.sizeOverLifeEnd = std::max(0.0f, l.mGrowth * 0.5f * (l.mLifeMin + l.mLifeMax));
  p.shape =
      l.mMesh == eng::PrimitiveMesh::Sphere ? eng::gfx::ParticleShape::Soft : eng::gfx::ParticleShape::Square;
}

void ParticleBurst::SetColors(const eng::Color& color, const eng::Color& alt) {
  mLook.mColor = color;
  mLook.mColorAlt = alt;
  if (eng::ParticleSystem* ps = mSystem.Get()) {
    ps->settings().startColorA = color;
    ps->settings().startColorB = alt;
  }
}

int ParticleBurst::aliveCount() const {
  const eng::ParticleSystem* ps = mSystem.Get();
  return ps ? ps->particleCount() : 0;
}

void ParticleBurst::Emit(int count) { EmitAt(transform()->position(), count); }

void ParticleBurst::EmitAt(const eng::Vec3& position, int count) {
  if (!mSystem) Awake();
  Apply();  // the scale may have changed since the last burst
  transform()->SetPosition(position);
  if (eng::ParticleSystem* ps = mSystem.Get()) ps->Emit(count);
  // Counts requested particles, whether or not the system had room for them; negative counts add
  // nothing.
  mEmitted += std::max(0, count);
}

}  // namespace gs
