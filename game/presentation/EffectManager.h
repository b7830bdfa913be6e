#pragma once
// Owns the battle's short-lived visuals: the projectile and fall-mark pools and the particle
// bursts (hit sparks, explosions, coin bursts, fireworks). Bursts are shared systems moved to the
// spot; pools grow while a battle needs more and are cut back to a fixed size between battles, so
// battles create no objects once the first one has run. Some effects change with the chapter.
//
// The systems and pool templates are built by content (content/prefabs/units/BattleEffects); a
// manager without them still answers every call and simply shows nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/battle/ArcherArrow.h"
#include "game/battle/BomberBomb.h"
#include "game/battle/ColorManager.h"
#include "game/battle/MagicBall.h"
#include "game/battle/ParticleBurst.h"
#include "game/presentation/DeadDot.h"
#include "game/presentation/ObjectPool.h"

namespace gs {

using BurstList = std::vector<eng::Ref<ParticleBurst>>;

class EffectManager : public eng::Component {
 public:
  static EffectManager* mInstance;
  EffectManager();
  ~EffectManager() override;
  bool WantsUpdates() const override { return false; }

  // Pool sizes: cap while growing (0 = none) and members besides the template after a reset.
  static constexpr int kArrowCap = 100, kArrowReset = 60;
  static constexpr int kBombCap = 50, kBombReset = 20;
  static constexpr int kMagicCap = 50, kMagicReset = 20;
  static constexpr int kDeadDotReset = 100;

  BurstList mDeathParticleList;  // three systems: a unit death burst
  eng::Ref<ParticleBurst> mTeamShowUpParticle;
  ObjectPool<ArcherArrow> mArcherArrowList;          // player archers, and enemies outside chapter "02"
  ObjectPool<ArcherArrow> mArcherArrowChapter2List;  // enemy archers in chapter "02"
  BurstList mMeleeParticle, mMeleeParticle_02, mMeleeParticle_03, mMeleeParticle_04, mMeleeParticle_05;
  eng::Vec3 mMeleeParticleOffset{0, 0.1f, 0};
  ObjectPool<DeadDot> mDeadDotList;
  std::vector<eng::Vec3> mFirworkPoint;  // world positions of the win fireworks
  eng::Ref<ParticleBurst> mFirwork;
  ObjectPool<BomberBomb> mBomberBombList;
  BurstList mBombExplosion;  // four systems
  eng::Vec3 mBombExplosionOffset{0, 0.2f, 0};
  ObjectPool<MagicBall> mMagicBallList;
  BurstList mMagicExplosion;  // three systems
  eng::Vec3 mMagicExplosionOffset{0, 0.4f, 0};
  BurstList mPerfectRobot;                      // two systems
  BurstList mGetScore;                          // two systems: the coin burst
  std::vector<RobotMaterial> mGetScoreChapter;  // coin look: [0] chapters "01"-"03", [1] "04"/"05"
  eng::Ref<ParticleBurst> mGetScoreRenderer;    // the coin system whose look is switched
  eng::Ref<ParticleBurst> mBossDieParticle;

  void FireAnArrow(const eng::Vec3& from, const eng::Vec3& to, bool is_player);
  void FireAnArrowChapter01(const eng::Vec3& from, const eng::Vec3& to);
  void FireAnArrowChapter02(const eng::Vec3& from, const eng::Vec3& to);
  void FireABomb(const eng::Vec3& from, const eng::Vec3& to, int layer, float damage, float scale,
                 float exp_scale, float radius);
  void FireAMagic(const eng::Vec3& from, const eng::Vec3& to, int layer, float damage, float scale,
                  float exp_scale, float radius);
  void MeleeHit(const eng::Vec3& position);
  void BombExplosion(const eng::Vec3& position, float scale);
  void MagicExplosion(const eng::Vec3& position, float scale);
  void CreateDeadDot(const eng::Vec3& position, const RobotMaterial& mat);
  void GetScore(const eng::Vec3& position);
  void PerfectRobotEffect(const eng::Vec3& position);
  void RobotTeamShowUp(const eng::Vec3& position);
  void BossDieEffect(const eng::Vec3& position);
  void PlayFireWork();
  void CheckChapter();
  void ReleaseBattle();  // pool reset between battles
  void HideDeadDot();
  void PlayDeathEffect(const eng::Vec3& position);
  void PlayEffect(const eng::Vec3& /*position*/) {}

  // The spark variant for an account level: <= 80 first, 81-160 second, ... above 320 fifth.
  const BurstList& MeleeVariant(int account_level) const;
  // Shots dropped because their pool was full (read-outs and tests).
  int droppedShots() const { return mDroppedShots; }

  void OnDestroy() override;

 private:
  int mDroppedShots = 0;
};

}  // namespace gs
