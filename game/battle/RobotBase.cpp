/*
 * Carries a unit through a battle: figures and colours at the start, then movement, turning,
 * spinning and attacking in each Update, then death and release. Contacts with the other side fill
 * mEnemyInCollider and switch the attack timer on; the timer calls AttackEnemy, which subclasses
 * replace, and blows come back through TakeDamage to IAmDead. A fallen unit is merely deactivated
 * and is destroyed later by ReleaseBattle, so code that holds a reference must check mIsDead as
 * well.
 */
#include "game/battle/RobotBase.h"

#include <algorithm>
#include <unordered_set>

#include "engine/anim/MeshAnimPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"

namespace gs {

// --- RobotBase ---------------------------------------------------------------------------------

namespace {

// Unit ids already reported as missing from the unit table: one line per id, not per unit.
std::unordered_set<int>& ReportedMissingIds() {
  static std::unordered_set<int> ids;
  return ids;
}

}  // namespace

RobotBase::RobotBase() = default;
RobotBase::~RobotBase() = default;

int RobotBase::PlayerLayer() { return eng::Layers::NameToLayer("Player"); }

bool RobotBase::IsOnPlayerLayer() const {
  // A negative layer id matches nobody, so the unit then counts as an enemy.
  const int player = PlayerLayer();
  return player >= 0 && gameObject()->layer() == player;
}

eng::Vec3 RobotBase::position() const { return transform()->position(); }

void RobotBase::PlayAnim(const char* clip) {
  if (eng::MeshAnimPlayer* p = mAnimPlayer.Get()) p->Play(clip);
}

int RobotBase::KillReward() {
  if (ConfigManager::mInstance && ConfigManager::mInstance->mCurrentChapterConfig)
    return ConfigManager::mInstance->mCurrentChapterConfig->mGold;
  return 10;
}

void RobotBase::ApplyBodyMaterial(const RobotMaterial& material) {
  for (auto& ref : mBodyRenderers)
    if (eng::MeshRenderer* r = ref.Get()) {
      r->SetColor(material.mColor);
      r->SetMaterial(material.mKind);
    }
  if (eng::MeshRenderer* r = mRenderer.Get()) {
    r->SetColor(material.mColor);
    r->SetMaterial(material.mKind);
  }
}

void RobotBase::Start() {
  // Taken once: TakeDamage and IAmDead go by this copy, while ApplyConfigStats and LeaveDeadDot
  // ask the layer again. The layer must be set before Start runs.
  mIsPlayer = IsOnPlayerLayer();
  if (mIsPlayer) {
    mDotMat = ColorManager::PlayerDotMaterial();
  } else {
    const int color = BattleTable::mInstance ? BattleTable::mInstance->mEnemyColor : 0;
    mDotMat = ColorManager::DotMaterialFor(color);
    // mRenderer decides for the whole body: without it the unit keeps its own colours, even if
    // mBodyRenderers is filled.
    if (mRenderer) ApplyBodyMaterial(ColorManager::BodyMaterialFor(color));
  }
  if (eng::GameObject* tail = mPerfectTail.Get()) tail->SetActive(false);
}

// Figures are written from the table row rather than multiplied onto the old ones, so calling this
// again doesn't compound the factors. A row of 100 hp with mPowerUpRate 2 gives 200 on the
// player's side and 300 for an enemy in a chapter with mHpPowerUp 1.5.
void RobotBase::ApplyConfigStats(bool attack_rate_is_cooldown) {
  const RobotConfig* rec =
      ConfigManager::mInstance ? ConfigManager::mInstance->GetRobotConfig(mUnitID) : nullptr;
  if (!rec) {
    // Keep the template's figures; say so once per id so a table typo is easy to find.
    if (ReportedMissingIds().insert(mUnitID).second)
      eng::Log::Warn("unit {}: no row in the unit table, keeping hp {} damage {}", mUnitID, mHP, mDamage);
  } else {
    mHP = rec->mHp * mPowerUpRate;
    mDamage = rec->mDamage * mPowerUpRate;
    const auto& chapter = ConfigManager::mInstance->mCurrentChapterConfig;
    if (chapter && !IsOnPlayerLayer()) {
      mHP *= chapter->mHpPowerUp;
      mDamage *= chapter->mDamagePowerUp;
    }
    // A rate of 2 means 2 s between attacks when read as a cool-down, otherwise 2 attacks a
    // second, so 0.5 s. Zero or less keeps the template's value and avoids a division by zero.
    if (attack_rate_is_cooldown) {
      if (rec->mAttackRate > 0) mAttackCD = rec->mAttackRate;
    } else if (rec->mAttackRate > 0) {
      mAttackCD = 1.0f / rec->mAttackRate;
    }
  }
  mCurrentHp = mHP;
  mCurrentForceFator = mForceFator;
}

void RobotBase::ApplyPerfectTail(bool allow_yellow) {
  eng::GameObject* tail = mPerfectTail.Get();
  if (mArrowResult != ArrowResult::perfect) {
    if (tail) tail->SetActive(false);
    return;
  }
  if (BattleEvents* ev = BattleEvents::Current()) ev->Effect(BattleEffect::perfectStart, position(), 1);
  if (tail) tail->SetActive(true);
  if (allow_yellow && account::GetInt(key::kLevel, 1) > 80)
    if (eng::MeshRenderer* r = mTailColor.Get()) {
      r->SetColor(mYellow.mColor);
      r->SetMaterial(mYellow.mKind);
    }
}

void RobotBase::BattleStart() {
  ApplyConfigStats(false);
  PlayAnim("walk");
  ApplyPerfectTail(true);
  mIsDead = false;
}

// Hands the unit from its team to physics: the body stops being kinematic before it gets the
// velocity, its collider goes on so contacts can start, and Update begins to move and turn it.
void RobotBase::SeperateFromTeam(const eng::Vec3& velocity) {
  if (eng::Rigidbody* rb = mRigidbody.Get()) {
    rb->SetIsKinematic(false);
    rb->SetVelocity(velocity);
  }
  if (eng::Collider* c = mCollider.Get()) c->SetEnabled(true);
  mIsMoveBySelf = true;
  mIsLookAtTarget = true;
}

void RobotBase::PrefetchStep() const {
  mRigidbody.Prefetch();
  mAnimPlayer.Prefetch();
  mTarget.Prefetch();
  mAttackTarget.Prefetch();
}

// The push follows the target's direction with a lag. With k = 10 and dt = 0.02 the blend is 0.2,
// so a stored force of 10 and a wanted 20 in the same direction give 12; from dt = 0.1 on, the
// wanted force is taken whole.
void RobotBase::StepMovement(float dt) {
  eng::Transform* target = mTarget.Get();
  if (!target) return;
  eng::Vec3 d = target->position() - position();
  const float len = glm::length(d);
  if (len < 1e-5f) return;
  d /= len;
  const float k = (BattleManager::mInstance ? BattleManager::mInstance->mCurrentForceTrunFactor : 10.0f);
  // The first step sets the starting force and adds no push; blending begins with the next one.
  if (!mIsSmoothForce) {
    mCurrentForce = d * k;
    mIsSmoothForce = true;
    return;
  }
  mRobotForce = glm::mix(mCurrentForce, d * mCurrentForceFator, std::clamp(dt * k, 0.0f, 1.0f));
  if (eng::Rigidbody* rb = mRigidbody.Get())
    rb->AddForce(mRobotForce * mSpeedChangeFactor, eng::ForceMode::Force);
  // Stored without mSpeedChangeFactor, which would otherwise compound from step to step.
  mCurrentForce = mRobotForce;
}

void RobotBase::StepTurning(float dt, const eng::Vec3& foe_position) {
  look_direction = foe_position - position();
  // Units stay upright: they turn about the vertical only.
  const eng::Vec3 flat(look_direction.x, 0, look_direction.z);
  if (glm::length(flat) < 1e-5f) return;
  look_rotation = eng::LookRotation(glm::normalize(flat));
  TurnToward(look_rotation, dt);
}

void RobotBase::TurnToward(const eng::Quat& look, float dt) {
  // At dt = 0.02 a tenth of the remaining turn is made; from 0.2 s on, all of it.
  const float t = std::clamp(dt * 5.0f, 0.0f, 1.0f);
  eng::Rigidbody* rb = mRigidbody.Get();
  if (!rb || !rb->isSimulated()) {
    transform()->SetRotation(glm::slerp(transform()->rotation(), look, t));
    return;
  }
  // A frame without a step eases on from the turn still waiting.
  const eng::Quat* pending = rb->pendingRotation();
  rb->MoveRotation(glm::slerp(pending ? *pending : transform()->rotation(), look, t));
}

void RobotBase::StepSpin(float dt) {
  // Runs on below zero, where just the sign matters here. While it is positive, Update leaves
  // turning out, so that doesn't work against the torque.
  mRotTime -= dt;
  if (mRotTime > 0)
    if (eng::Rigidbody* rb = mRigidbody.Get()) rb->AddTorque(mRobotTorque, eng::ForceMode::Force);
}

void RobotBase::StepAttackTimer(float dt) {
  mCurrentCD -= dt;
  // AttackEnemy must set mCurrentCD anew, overrides included, or it is called again on the next
  // frame.
  if (mCurrentCD <= 0) AttackEnemy();
}

void RobotBase::Update() {
  if (mIsDead) return;
  // Units lie all over memory: the body this step pushes and turns, and the player asked at its
  // end, are asked for first so their misses overlap the work before (the step still reads them
  // through their refs).
  PrefetchStep();
  if (const eng::Rigidbody* rb = mRigidbody.Get()) rb->PrefetchHot();
  if (const eng::MeshAnimPlayer* p = mAnimPlayer.Get()) p->PrefetchState();
  const float dt = eng::Time::deltaTime();
  if (mIsMoveBySelf) StepMovement(dt);
  if (mIsLookAtTarget && mRotTime <= 0) {
    // The unit faces its attack target if it has one, else the point it walks to.
    if (RobotBase* foe = mAttackTarget.Get()) {
      StepTurning(dt, foe->position());
    } else if (eng::Transform* target = mTarget.Get()) {
      StepTurning(dt, target->position());
    }
  }
  StepSpin(dt);
  if (mIsAttacking) StepAttackTimer(dt);
  // A strike clip plays once; walk on between strikes.
  if (mIsMoveBySelf)
    if (eng::MeshAnimPlayer* p = mAnimPlayer.Get(); p && !p->isPlaying()) p->Play("walk");
}

void RobotBase::OnCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* other = collision.gameObject;
  if (!other || other->IsDestroyed() || other->layer() == gameObject()->layer()) return;
  if (RobotBase* robot = other->GetComponent<RobotBase>()) {
    const bool known = std::any_of(mEnemyInCollider.begin(), mEnemyInCollider.end(),
                                   [robot](const eng::Ref<RobotBase>& r) { return r == robot; });
    if (!known) mEnemyInCollider.emplace_back(robot);
  }
  mIsAttacking = true;
  PlayAnim("attack");
}

void RobotBase::OnCollisionExit(const eng::Collision& collision) {
  eng::GameObject* other = collision.gameObject;
  if (!other || other->layer() == gameObject()->layer()) return;
  RobotBase* robot = other->GetComponent<RobotBase>();
  if (!robot) return;
  // mIsAttacking stays set: with nobody left in the list, AttackEnemy just restarts its cool-down.
  std::erase_if(mEnemyInCollider, [robot](const eng::Ref<RobotBase>& r) { return r == robot || !r; });
}

void RobotBase::AttackEnemy() {
  mCurrentCD = mAttackCD;
  // Drop touching units that are gone; strike the first one still standing.
  std::erase_if(mEnemyInCollider, [](const eng::Ref<RobotBase>& r) { return !r; });
  // Contact order decides the victim. Fallen units are passed over here rather than removed.
  for (auto& ref : mEnemyInCollider)
    if (RobotBase* robot = ref.Get(); robot && !robot->mIsDead) {
      AttackRobot(robot);
      return;
    }
}

void RobotBase::AttackRobot(RobotBase* robot) {
  if (!robot) return;
  PlayAnim("attack");
  robot->TakeDamage(mDamage);
}

void RobotBase::TakeDamage(float damage) {
  if (mIsDead) return;
  if (BattleEvents* ev = BattleEvents::Current()) {
    if (!mIsPlayer) ev->Vibrate(HitWeight::light);
    ev->Effect(BattleEffect::meleeHit, position(), 1);
  }
  mCurrentHp -= damage;
  if (mCurrentHp < 0) IAmDead();
}

void RobotBase::PayKillReward() {
  // The score is settled when the result is in: an enemy that falls behind the result panel
  // (a late blast, a boss's slam on its own escort) would raise a score the roller has paid.
  if (const BattleManager* bm = BattleManager::mInstance; bm && bm->mIsBattleFinish) return;
  const int reward = KillReward();
  if (BattleTable::mInstance) BattleTable::mInstance->mScore += reward;
  if (BattleEvents* ev = BattleEvents::Current()) {
    ev->Effect(BattleEffect::coins, position(), 1);
    ev->KillReward(reward);
  }
}

void RobotBase::LeaveDeadDot(bool raise_for_enemy) {
  eng::Vec3 at = position();
  if (raise_for_enemy && !IsOnPlayerLayer()) at.y += 0.02f;
  // mDotMat is empty until Start has run; the player's mark then stands in for it.
  if (BattleEvents* ev = BattleEvents::Current())
    ev->DeadDot(at, mDotMat ? *mDotMat : ColorManager::PlayerDotMaterial());
}

void RobotBase::IAmDead() {
  if (mIsDead) return;
  // Set before the reward and the mark, so a further blow or call during them returns early and
  // nothing is paid twice.
  mIsDead = true;
  mCurrentHp = 0;
  if (!mIsPlayer) PayKillReward();
  LeaveDeadDot(true);
  gameObject()->SetActive(false);
}

// The clip player and the tail are fetched and destroyed before their refs are reset, since Reset
// gives up the pointer. The other refs are just dropped, and the unit's own object goes last.
void RobotBase::ReleaseBattle() {
  mAttackTarget.Reset();
  mEnemyInCollider.clear();
  mTarget.Reset();
  mRobotTeam.Reset();
  mRigidbody.Reset();
  mCollider.Reset();
  mDotMat.reset();
  if (eng::MeshAnimPlayer* p = mAnimPlayer.Get()) eng::Destroy(p);
  mAnimPlayer.Reset();
  if (eng::GameObject* tail = mPerfectTail.Get()) eng::Destroy(tail);
  mPerfectTail.Reset();
  eng::Destroy(gameObject());
}

}  // namespace gs
