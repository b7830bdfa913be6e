/*
 * Runs bursts through a ring of prebuilt objects. EmitAt fills the slot at mNext with a start
 * position, velocity, size and lifetime and shows its object; Update ages and moves the live slots
 * and hides those whose time is up. mAlive is kept in step by both, so an idle system costs one
 * comparison per frame.
 */
#include "game/presentation/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace gs {

void ParticleBurst::Awake() { Build(); }

void ParticleBurst::Build() {
  // Reached from both Awake and EmitAt, so a burst asked for before Awake still works. Capacity
  // and mesh are read just this once; changing them in mLook later has no effect.
  if (mBuilt) return;
  mBuilt = true;
  // Mixes the instance index into the seed, so that systems do not all scatter alike.
  mRng ^= static_cast<uint32_t>(GetInstanceID().index * 2654435761u);
  const int n = std::max(1, mLook.mCapacity);
  mParticles.resize(static_cast<size_t>(n));
  mRenderers.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Siblings of the system, so moving the emission point leaves flying particles alone.
    eng::Transform* holder = transform()->parent() ? transform()->parent() : transform();
    eng::GameObject* go = eng::GameObject::Create(gameObject()->name() + "_p", holder);
    go->SetLayer(gameObject()->layer());
    auto* r = go->AddComponent<eng::MeshRenderer>(mLook.mMesh, mLook.mColor, mLook.mMaterial);
    go->SetActive(false);
    mParticles[static_cast<size_t>(i)].transform = go->transform();
    mRenderers[static_cast<size_t>(i)] = r;
  }
}

float ParticleBurst::Rand01() {
  mRng ^= mRng << 13;
  mRng ^= mRng >> 17;
  mRng ^= mRng << 5;
  // Both ends are possible: the divisor equals the largest 24-bit value.
  return static_cast<float>(mRng & 0xffffff) / static_cast<float>(0xffffff);
}

void ParticleBurst::SetColors(const eng::Color& color, const eng::Color& alt) {
  mLook.mColor = color;
  mLook.mColorAlt = alt;
}

void ParticleBurst::Emit(int count) { EmitAt(transform()->position(), count); }

void ParticleBurst::EmitAt(const eng::Vec3& position, int count) {
  Build();
  if (mParticles.empty()) return;
  const float s = std::max(0.0f, mScale);
  for (int k = 0; k < count; ++k) {
    Particle& p = mParticles[mNext];
    const size_t index = mNext;
    // A count above the capacity wraps onto this call's own particles: with 32 slots, 40 emissions
    // replace the first 8, while mEmitted still rises by 40.
    mNext = (mNext + 1) % mParticles.size();
    eng::Transform* t = p.transform.Get();
    if (!t) continue;
    // A random direction on the unit sphere, biased upward.
    const float z = RandRange(-1, 1);
    const float a = RandRange(0, 6.2831853f);
    const float rxy = std::sqrt(std::max(0.0f, 1 - z * z));
    // The absolute value folds the lower half of the sphere upward, so no direction points below
    // the horizontal.
    const eng::Vec3 dir(rxy * std::cos(a), std::abs(z), rxy * std::sin(a));
    p.position = position + dir * (mLook.mSpread * s * Rand01());
    p.velocity = dir * (RandRange(mLook.mSpeedMin, mLook.mSpeedMax) * s) + eng::Vec3(0, mLook.mUpward * s, 0);
    p.size = RandRange(mLook.mSizeMin, mLook.mSizeMax) * s;
    p.life = RandRange(mLook.mLifeMin, mLook.mLifeMax);
    p.age = 0;
    // A slot taken over in flight is already counted.
    if (!p.alive) ++mAlive;
    p.alive = true;
    if (eng::MeshRenderer* r = mRenderers[index].Get()) {
      r->SetColor(eng::Color::Lerp(mLook.mColor, mLook.mColorAlt, Rand01()));
      // Set on each emission, so a changed look reaches the objects as they are reused.
      r->SetMaterial(mLook.mMaterial);
    }
    t->SetPosition(p.position);
    t->SetLocalScale(mLook.mAspect * p.size);
    t->gameObject()->SetActive(true);
    ++mEmitted;
  }
}

void ParticleBurst::Update() {
  if (mAlive == 0) return;
  const float dt = eng::Time::deltaTime();
  for (Particle& p : mParticles) {
    if (!p.alive) continue;
    eng::Transform* t = p.transform.Get();
    p.age += dt;
    // A particle with zero life ends here, before the division by p.life below.
    if (!t || p.age >= p.life) {
      p.alive = false;
      --mAlive;
      if (t) t->gameObject()->SetActive(false);
      continue;
    }
    p.velocity.y += mLook.mGravity * dt;
    p.position += p.velocity * dt;
    const float left = 1 - p.age / p.life;
    // Halfway through a 0.4-second life, left is 0.5; a growth of 2 adds 2 * 0.2 = 0.4, giving 0.9
    // of the birth size.
    const float size = std::max(0.0f, p.size * (left + mLook.mGrowth * p.age));
    t->SetPosition(p.position);
    t->SetLocalScale(mLook.mAspect * size);
  }
}

}  // namespace gs
