/*
 * Moves each ember by one integrated value, its height; position, spin and size are worked out
 * from it in Place, together with the shared clock mTime and the ember's phase. Awake builds the
 * boxes hidden, and Play needs them to exist, since it only seeds, shows and places what is in the
 * list. Update then lifts every ember, passes those that reach the top through Reborn, and places
 * them again.
 */
#include "game/presentation/EmberField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace gs {
namespace {

// Integer hash to 0..1: the same ember and rebirth always start at the same spot.
float Hash01(uint32_t a, uint32_t b, uint32_t salt) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result can be 0 but
  // stays below 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void EmberField::Awake() {
  const int count = std::clamp(mCount, 0, 512);
  mEmbers.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    eng::GameObject* go = eng::GameObject::Create("Ember", transform());
    const float t = Hash01(static_cast<uint32_t>(i), 0, 7);
    go->AddComponent<eng::MeshRenderer>(eng::PrimitiveMesh::Box, eng::Color::Lerp(mColor, mColorHot, t),
                                        eng::gfx::MaterialKind::Unlit);
    go->SetActive(false);
    mEmbers[static_cast<size_t>(i)].transform = go->transform();
  }
}

void EmberField::Play() {
  if (mPlaying) return;
  mPlaying = true;
  for (size_t i = 0; i < mEmbers.size(); ++i) {
    // True spreads the first embers over the full height; otherwise they would all leave the
    // bottom as one layer.
    Reborn(mEmbers[i], static_cast<uint32_t>(i), true);
    if (eng::Transform* t = mEmbers[i].transform.Get()) t->gameObject()->SetActive(true);
    Place(mEmbers[i]);
  }
}

void EmberField::Stop() {
  mPlaying = false;
  for (Ember& e : mEmbers)
    if (eng::Transform* t = e.transform.Get()) t->gameObject()->SetActive(false);
}

int EmberField::visibleCount() const {
  int n = 0;
  for (const Ember& e : mEmbers)
    if (eng::Transform* t = e.transform.Get(); t && t->gameObject()->activeInHierarchy()) ++n;
  return n;
}

void EmberField::Reborn(Ember& e, uint32_t index, bool anywhere_in_height) {
  // Raised before hashing, so each rebirth draws new values; the differing last arguments keep the
  // draws within one birth apart.
  ++e.birth;
  e.start = mCenter + eng::Vec3((Hash01(index, e.birth, 1) - 0.5f) * mSize.x, 0,
                                (Hash01(index, e.birth, 2) - 0.5f) * mSize.z);
  e.height = anywhere_in_height ? Hash01(index, e.birth, 3) * mSize.y : 0;
  // From 0.6 to 1.4 times mRiseSpeed: at 1.1 that is 0.66 to 1.54 metres per second.
  e.speed = mRiseSpeed * (0.6f + 0.8f * Hash01(index, e.birth, 4));
  e.phase = Hash01(index, e.birth, 5) * 6.2831853f;
}

void EmberField::Place(const Ember& e) const {
  eng::Transform* t = e.transform.Get();
  if (!t) return;
  // 0 at the bottom, 1 at the top. A box without height counts as the top, which avoids a division
  // by zero.
  const float life = mSize.y > 0 ? std::clamp(e.height / mSize.y, 0.0f, 1.0f) : 1.0f;
  const float sway = std::sin(mTime * 1.7f + e.phase) * mSway * life;
  t->SetPosition(e.start + eng::Vec3(sway, e.height, std::cos(mTime * 1.3f + e.phase) * mSway * 0.5f * life));
  t->SetLocalEulerAngles({mTime * 90 + e.phase * 57.3f, mTime * 60 + e.phase * 30, 0});
  // Shrinks to a quarter at the top: 0.16 becomes 0.04.
  t->SetLocalScale(eng::Vec3(mEmberSize * (1 - 0.75f * life)));
}

void EmberField::Update() {
  if (!mPlaying) return;
  const float dt = eng::Time::deltaTime();
  mTime = std::fmod(mTime + dt, 3600.0f);
  for (size_t i = 0; i < mEmbers.size(); ++i) {
    Ember& e = mEmbers[i];
    e.height += e.speed * dt;
    if (e.height >= mSize.y) Reborn(e, static_cast<uint32_t>(i), false);
    Place(e);
  }
}

}  // namespace gs
