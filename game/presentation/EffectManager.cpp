/*
 * Fires the battle's projectiles and particle effects from pools and burst lists. A shot takes a
 * free object from its pool and passes the flight data on; if none is free, the shot is skipped
 * and counted in mDroppedShots. Hits, deaths and rewards emit from preset bursts at a position
 * plus an offset. Fireworks run as a tween sequence under a fixed id, which lets them be restarted
 * or killed. ReleaseBattle resets all the pools between battles.
 */
#include "game/presentation/EffectManager.h"

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"

namespace gs {

EffectManager* EffectManager::mInstance = nullptr;

namespace {

// Pairs counts with bursts by index and stops at the shorter of the two. A negative scale, the
// default, leaves each burst's own scale alone.
void EmitAll(const BurstList& list, const eng::Vec3& at, std::initializer_list<int> counts,
             float scale = -1) {
  size_t i = 0;
  for (int n : counts) {
    if (i >= list.size()) break;
    if (ParticleBurst* b = list[i].Get()) {
      if (scale >= 0) b->mScale = scale;
      b->EmitAt(at, n);
    }
    // Advances past an empty reference too, so the later counts stay with their own bursts.
    ++i;
  }
}

void Play(const eng::Ref<ParticleBurst>& burst, const eng::Vec3& at) {
  // Emits the burst's whole capacity at once.
  if (ParticleBurst* b = burst.Get()) b->EmitAt(at, b->mLook.mCapacity);
}

}  // namespace

EffectManager::EffectManager() { mInstance = this; }

EffectManager::~EffectManager() {
  if (mInstance == this) mInstance = nullptr;
}

// Ends a running firework sequence along with its manager.
void EffectManager::OnDestroy() { eng::Tweens::Kill("EffectManager.FireWork"); }

void EffectManager::FireAnArrow(const eng::Vec3& from, const eng::Vec3& to, bool is_player) {
  const bool chapter2 = BattleTable::mInstance && BattleTable::mInstance->mChapter == "02";
  // Only enemy archers in chapter "02" use the second arrow pool; the player's arrows always come
  // from the first.
  if (chapter2 && !is_player) {
    FireAnArrowChapter02(from, to);
  } else {
    FireAnArrowChapter01(from, to);
  }
}

void EffectManager::FireAnArrowChapter01(const eng::Vec3& from, const eng::Vec3& to) {
  // Take can come back empty, so the result must be tested before firing; the same holds for the
  // other pools.
  if (ArcherArrow* a = mArcherArrowList.Take()) {
    a->FireAnArrow(from, to, 1);
  } else {
    ++mDroppedShots;
  }
}

void EffectManager::FireAnArrowChapter02(const eng::Vec3& from, const eng::Vec3& to) {
  if (ArcherArrow* a = mArcherArrowChapter2List.Take()) {
    a->FireAnArrow(from, to, 1);
  } else {
    ++mDroppedShots;
  }
}

void EffectManager::FireABomb(const eng::Vec3& from, const eng::Vec3& to, int layer, float damage,
                              float scale, float exp_scale, float radius) {
  if (BomberBomb* b = mBomberBombList.Take()) {
    b->FireABomb(from, to, layer, damage, scale, exp_scale, radius);
  } else {
    ++mDroppedShots;
  }
}

void EffectManager::FireAMagic(const eng::Vec3& from, const eng::Vec3& to, int layer, float damage,
                               float scale, float exp_scale, float radius) {
  if (MagicBall* m = mMagicBallList.Take()) {
    m->FireAMagic(from, to, layer, damage, scale, exp_scale, radius);
  } else {
    ++mDroppedShots;
  }
}

// Bands are inclusive at the top: level 80 still uses the first list, 81 the second, and
// everything above 320 the fifth.
const BurstList& EffectManager::MeleeVariant(int account_level) const {
  if (account_level <= 80) return mMeleeParticle;
  if (account_level <= 160) return mMeleeParticle_02;
  if (account_level <= 240) return mMeleeParticle_03;
  if (account_level <= 320) return mMeleeParticle_04;
  return mMeleeParticle_05;
}

void EffectManager::MeleeHit(const eng::Vec3& position) {
  // The level is read at each hit, so a level change shows from the next hit on; a missing level
  // counts as 1.
  EmitAll(MeleeVariant(account::GetInt(key::kLevel, 1)), position + mMeleeParticleOffset, {3, 2});
}

void EffectManager::BombExplosion(const eng::Vec3& position, float scale) {
  EmitAll(mBombExplosion, position + mBombExplosionOffset, {5, 1, 1, 3}, scale);
}

void EffectManager::MagicExplosion(const eng::Vec3& position, float scale) {
  EmitAll(mMagicExplosion, position + mMagicExplosionOffset, {1, 6, 3}, scale);
}

void EffectManager::CreateDeadDot(const eng::Vec3& position, const RobotMaterial& mat) {
  // With no free mark the unit simply leaves none, and mDroppedShots is not touched.
  if (DeadDot* d = mDeadDotList.Take()) d->Place(position, mat);
}

void EffectManager::GetScore(const eng::Vec3& position) {
  EmitAll(mGetScore, position + eng::Vec3(0, 2, 0), {1, 5});
}

void EffectManager::PerfectRobotEffect(const eng::Vec3& position) {
  EmitAll(mPerfectRobot, position + eng::Vec3(0, 0.1f, 0), {1, 15});
}

void EffectManager::RobotTeamShowUp(const eng::Vec3& position) {
  Play(mTeamShowUpParticle, position + eng::Vec3(0, 0.1f, 0));
}

void EffectManager::BossDieEffect(const eng::Vec3& position) {
  Play(mBossDieParticle, position + eng::Vec3(0, 0.1f, 0));
}

void EffectManager::PlayDeathEffect(const eng::Vec3& position) {
  EmitAll(mDeathParticleList, position, {8, 20, 10});
}

void EffectManager::PlayFireWork() {
  if (mFirworkPoint.empty()) return;
  // A second call replaces the running show instead of overlapping it.
  eng::Tweens::Kill("EffectManager.FireWork");
  auto seq = eng::Tweens::Sequence();
  seq.SetId("EffectManager.FireWork").SetTarget(this);
  // The callbacks run later, so they hold a reference they can test rather than a bare this.
  const eng::Ref<EffectManager> self(this);
  for (int i = 0; i < 6; ++i) {
    seq.AppendCallback([self, i] {
      EffectManager* m = self.Get();
      // The points are checked again when the callback runs, because an empty list would make the
      // modulo below divide by zero.
      if (!m || m->mFirworkPoint.empty()) return;
      // Goes round the points in order: with four of them the six bursts use 0, 1, 2, 3, 0, 1.
      Play(m->mFirwork, m->mFirworkPoint[static_cast<size_t>(i) % m->mFirworkPoint.size()]);
    });
    // Each gap is drawn while the sequence is being built; five of them separate the first burst
    // from the last, so that takes 2 to 5 seconds.
    seq.AppendInterval(eng::Random::Range(0.4f, 1.0f));
  }
}

void EffectManager::CheckChapter() {
  // Both materials must exist, since index 1 may be used below.
  if (mGetScoreChapter.size() < 2) return;
  const std::string chapter = BattleTable::mInstance ? BattleTable::mInstance->mChapter : "01";
  // Chapters "01" to "03" take the first material, any other the second.
  const bool early = chapter == "01" || chapter == "02" || chapter == "03";
  const RobotMaterial& m = mGetScoreChapter[early ? 0 : 1];
  if (ParticleBurst* b = mGetScoreRenderer.Get()) {
    const eng::Color& c = m.mColor;
    // The second colour is the first at 80 percent brightness with the same alpha: a red of 0.5
    // becomes 0.4.
    b->SetColors(c, {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a});
    b->mLook.mMaterial = m.mKind;
  }
}

// Covers marks and projectiles only; a running firework sequence carries on.
void EffectManager::ReleaseBattle() {
  mDeadDotList.Reset();
  mArcherArrowList.Reset();
  mArcherArrowChapter2List.Reset();
  mBomberBombList.Reset();
  mMagicBallList.Reset();
}

// Acts on the marks alone, leaving arrows, bombs and magic balls as they are.
void EffectManager::HideDeadDot() { mDeadDotList.HideAll(); }

}  // namespace gs
