#pragma once
// One large unit driven by an animator instead of a baked figure animation: a boss of a boss
// level (layer "AI"), or a six-star champion riding with the player's team (layer "Player").
// It picks a random living unit of the other side as its victim, pushes itself straight at it,
// and when its attack timer expires plays an attack animation; events in the animation call the
// hit operations below, which strike everything around a point of the body, throw the units
// away and damage those of the other side. The boss stands still (kinematic) from the attack
// until the animation's BossAttackFinish.
//
// Enemy bosses keep the figures of their template (mHP, mDamage, mAttackCD, mForceFator); no
// table or chapter factor touches them. Bosses on "AI" are listed in RobotTeamManager::mBossList,
// which the in-battle display sums into the boss bar.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "game/battle/RobotBase.h"

namespace gs {

class ParticleBurst;

class BossBase : public RobotBase {
 public:
  BossBase();
  ~BossBase() override;

  // Triggers "Walk", "Attack", "Attack1", "Attack2", "Attack_Left", "Attack_Right", "Die", as
  // each boss uses them; its clips fire the events BoseBaseAnimation forwards here.
  eng::Ref<eng::Animator> mAnimator;

  // Force magnitude of a boss fighting on layer number 8 ("Player"): champions and a giant
  // champion always push this hard, whatever their template says.
  static constexpr float kPlayerLayerForce = 3000;
  static constexpr int kForceLayerNumber = 8;

  void BattleStart() override;
  void TakeDamage(float damage) override;
  void IAmDead() override;

  // Animation events, in slot order. The hits do nothing here; each boss overrides the ones its
  // clips use.
  virtual void BossAttack1Hit() {}
  virtual void BossAttack2Hit() {}
  virtual void BossAttack3Hit() {}
  // End of every attack clip: free the body and turn to another victim.
  virtual void BossAttackFinish();
  // End of the death clip: the fall effect, and the boss disappears 0.15 s later.
  virtual void BossDieFinish();
  // A random living unit of the other side becomes the victim (and mTarget). Without
  // contain_last the current victim is left out when it can be. No candidate: nothing changes.
  virtual void BossFindATarget(bool contain_last);

  // Start step (registration, mark colour, boss bar) and the boss's own per-frame step.
  void Start() override;
  void Update() override;

  int layerAtStart() const { return mLayer; }
  float bossForceFactor() const { return mBossForceFactor; }
  const std::vector<eng::Ref<RobotBase>>& candidates() const { return mRobotFindList; }

  // Area blow around `centre`: every living unit whose collider lies within `radius` is pushed
  // once by push × the direction from the boss to it and spun for `spin` seconds; those off the
  // boss's layer take mDamage × damage_mul. Units with several colliders in range are hit once
  // per collider. Returns the number of units struck (pushed).
  struct Blow {
    Blow(float push_force, float spin_time, float damage_multiplier, float boss_multiplier = -1)
        : push(push_force),
          spin(spin_time),
          damage_mul(damage_multiplier),
          boss_damage_mul(boss_multiplier) {}
    float push = 0;
    float spin = 0;
    float damage_mul = 1;
    float boss_damage_mul = -1;  // against a boss (mIsBoss) instead, when >= 0
    bool skip_dead = true;
  };
  int AreaHit(const eng::Vec3& centre, float radius, const Blow& blow);
  int AreaHit(const eng::Vec3& centre, float radius, float push, float spin, float damage_mul) {
    return AreaHit(centre, radius, Blow{push, spin, damage_mul});
  }
  // The same over the colliders of a turned box (half extents, rotation).
  int BoxHit(const eng::Vec3& centre, const eng::Vec3& half_extents, const eng::Quat& rotation,
             const Blow& blow);

  // Frees the body again after an attack (dynamic) or holds it for one (kinematic).
  void SetBodyKinematic(bool kinematic);
  // Trigger on mAnimator when there is one.
  void Trigger(const char* name);
  // An attack: plays `trigger`, stands still (kinematic) until the clip's BossAttackFinish, and
  // restarts the attack timer.
  void StartAttack(const char* trigger);
  // Medium vibration and an optional burst at `at`.
  static void HitFeedback(ParticleBurst* burst, const eng::Vec3& at, bool vibrate = true);
  // The boss bar of the in-battle display, when the game loop runs: a refresh, or the damage shake.
  static void RefreshBossBar(bool took_damage);

 protected:
  int mLayer = 0;                // the boss's physics layer, taken at battle start
  float mBossForceFactor = 800;  // replaced at the start step by the template's mForceFator
  // Shared by the hit operations: push and spin one struck unit, damage it when `damage_it`.
  void Strike(RobotBase* unit, const eng::Vec3& from, float push, float spin, float damage, bool damage_it);
  // Victim in reach for the bosses that only strike close up.
  bool VictimWithin(float distance) const;
  void TurnTowardLook(float dt);
  // A champion's figures: unit-table row times the power rate (chapter factors off "Player"),
  // the sixth column as seconds between attacks; "walk"; the perfect-start effect and trail.
  void ChampionStartStats();

 private:
  std::vector<eng::Ref<RobotBase>> mRobotFindList;  // candidates of the last victim choice
  int StrikeColliders(const std::vector<eng::Collider*>& hits, const Blow& blow);
};

}  // namespace gs
