#pragma once
// One robot of a team. While the team marches the unit rides on the team's body (kinematic,
// collider off); once the team separates it is a free rigid body that pushes itself toward its
// team's move target, turns toward its foe and fights. Every hit goes through TakeDamage; a unit
// whose hit points fall below zero dies, leaves a mark on the ground and, as an enemy, pays its
// kill reward into BattleTable::mScore.
//
// Bosses and champions derive from this class and replace the start step (Start), the per-frame
// step (Update) and most of the virtual operations below.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/battle/ColorManager.h"
#include "game/core/GameTypes.h"

namespace eng {
class Rigidbody;
class Collider;
class MeshAnimPlayer;
class MeshRenderer;
class GameObject;
class Transform;
}  // namespace eng

namespace gs {

class RobotTeam;

class RobotBase : public eng::Component {
 public:
  RobotBase();
  ~RobotBase() override;

  // What every frame's step reads comes first, beside the component header: the frame walk fetches
  // those lines ahead of the call, and units lie all over memory.
  bool mIsDead = false;
  bool mIsMoveBySelf = false;  // after separation
  bool mIsLookAtTarget = false;
  bool mIsAttacking = false;    // the attack timer runs
  bool mIsSmoothForce = false;  // mCurrentForce has been seeded

 protected:
  float mRotTime = 0;  // seconds of knock-back spin left

 public:
  float mCurrentCD = 1;  // seconds left until the next attack
  eng::Ref<eng::Rigidbody> mRigidbody;
  eng::Ref<eng::MeshAnimPlayer> mAnimPlayer;  // plays "idle", "walk", "attack", "die"
  eng::Ref<eng::Transform> mTarget;           // where the unit moves: its team's mMoveTarget
  eng::Ref<RobotBase> mAttackTarget;          // the foe of a ranged unit (bosses too)
  float mCurrentForceFator = 1;               // force magnitude in use
  float mSpeedChangeFactor = 1;               // extra multiplier on the applied force
  eng::Vec3 mCurrentForce{0};                 // smoothed force of the last frame

 protected:
  eng::Vec3 mRobotForce{0};           // force applied this frame
  eng::Vec3 mRobotTorque{0, 100, 0};  // spin torque while knocked about

 public:
  eng::Vec3 look_direction{0};  // last direction toward the foe
  eng::Quat look_rotation{1, 0, 0, 0};

  int mUnitID = 101;  // key of the unit's RobotConfig row
  RobotUnitType mRobotUnitType = RobotUnitType::warrior;
  int mLevel = 1;  // star level
  eng::Ref<RobotTeam> mRobotTeam;
  eng::Ref<eng::Collider> mCollider;
  eng::Ref<eng::MeshRenderer> mRenderer;  // main body part
  // Every part drawn in the body colour (mRenderer among them); enemy units recolour them all.
  std::vector<eng::Ref<eng::MeshRenderer>> mBodyRenderers;
  float mHP = 100;     // maximum hit points of this battle
  float mDamage = 20;  // per strike or shot
  float mCurrentHp = 100;
  eng::Vec3 mForceDirection{1, 0, 0};  // not used by the fight
  float mForceFator = 3;               // copied from the team at battle start
  float mAttackCD = 1;                 // seconds between attacks
  float mPowerUpRate = 1;              // copied from the team
  ArrowResult mArrowResult = ArrowResult::ooops;
  std::optional<RobotMaterial> mDotMat;    // colour of the fall mark
  eng::Ref<eng::GameObject> mPerfectTail;  // trail shown after a perfect start
  eng::Ref<eng::MeshRenderer> mTailColor;  // the trail's renderer
  RobotMaterial mYellow{{1.0f, 0.85f, 0.1f, 1}, eng::gfx::MaterialKind::Unlit};  // from level 81
  bool mIsPlayer = false;                             // on the layer "Player"; set at the start step
  bool mIsBoss = false;                               // set by bosses
  std::vector<eng::Ref<RobotBase>> mEnemyInCollider;  // enemy units touching this one

 public:
  // Called by the team after it copied mRobotTeam, mPowerUpRate, mForceFator and mArrowResult.
  virtual void ReleaseBattle();
  virtual void BattleStart();
  // The team breaks up: the unit becomes a dynamic body moving with `velocity`.
  virtual void SeperateFromTeam(const eng::Vec3& velocity);
  virtual void AttackEnemy();                  // the unit's own attack timer expired
  virtual void AttackRobot(RobotBase* robot);  // melee strike
  virtual void TakeDamage(float damage);
  virtual void IAmDead();

  void RotForAWhile(float rot_time) { mRotTime = rot_time; }
  float rotTime() const { return mRotTime; }

  // Start step: side and colours from the layer.
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnCollisionExit(const eng::Collision& collision) override;

  // Asks for the table slots of the refs each frame's step resolves (a hint; nothing changes):
  // the team asks a few updates ahead of the unit's own.
  void PrefetchStep() const;
  // Plays a figure clip when the unit has an animation player.
  void PlayAnim(const char* clip);
  eng::Vec3 position() const;
  // Kill reward of an enemy unit in the current chapter (10 without a chapter record).
  static int KillReward();
  // Layer number of "Player" (-1 while undefined).
  static int PlayerLayer();
  bool IsOnPlayerLayer() const;

 protected:
  // Looks up the configuration record; a missing row keeps the current figures and logs once per
  // unit id.
  void ApplyConfigStats(bool attack_rate_is_cooldown);
  void ApplyPerfectTail(bool allow_yellow);
  void ApplyBodyMaterial(const RobotMaterial& material);
  void LeaveDeadDot(bool raise_for_enemy);
  void PayKillReward();
  // Per-frame pieces, shared with the bosses' own step where they fit.
  void StepMovement(float dt);
  void StepTurning(float dt, const eng::Vec3& foe_position);
  // Eases the unit's facing toward `look` by dt; a simulated body turns at the next step (no
  // teleport of its pose), anything else at once.
  void TurnToward(const eng::Quat& look, float dt);
  void StepSpin(float dt);
  void StepAttackTimer(float dt);
};

}  // namespace gs
