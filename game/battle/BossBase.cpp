/*
 * Moves a boss by physics force toward a random living unit of the other side and applies its
 * blows. Update pushes, turns and steps the attack timer; StartAttack triggers a clip and holds
 * the body still. The clip's events come back as hit calls that end in Strike, then as
 * BossAttackFinish, which frees the body and picks another victim. BattleStart must run before any
 * blow, because the mLayer it stores decides who is damaged and who is only pushed.
 */
#include "game/battle/BossBase.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/ColorManager.h"
#include "game/battle/ParticleBurst.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/BattleTable.h"

namespace gs {

BossBase::BossBase() { mRobotUnitType = RobotUnitType::boss; }
BossBase::~BossBase() = default;

void BossBase::RefreshBossBar(bool took_damage) {
  if (BattleEvents* ev = BattleEvents::Current()) ev->BossHealth(took_damage);
}

void BossBase::Trigger(const char* name) {
  if (eng::Animator* a = mAnimator.Get()) a->SetTrigger(name);
}

void BossBase::SetBodyKinematic(bool kinematic) {
  if (eng::Rigidbody* rb = mRigidbody.Get()) rb->SetIsKinematic(kinematic);
}

void BossBase::HitFeedback(ParticleBurst* burst, const eng::Vec3& at, bool vibrate) {
  if (burst) burst->EmitAt(at, 24);
  if (vibrate)
    if (BattleEvents* ev = BattleEvents::Current()) ev->Vibrate(HitWeight::medium);
}

// --- start ------------------------------------------------------------------------------------

void BossBase::Start() {
  const int ai = eng::Layers::NameToLayer("AI");
  // NameToLayer gives a negative number for an unknown layer, and the first test keeps that from
  // matching. Champions on the player's layer are not registered and do not get mIsBoss here.
  if (ai >= 0 && gameObject()->layer() == ai) {
    if (RobotTeamManager* teams = RobotTeamManager::mInstance) teams->BossRegist(this);
    mIsBoss = true;
  }
  const int color = BattleTable::mInstance ? BattleTable::mInstance->mEnemyColor : 0;
  mDotMat = ColorManager::DotMaterialFor(color);
  // Keeps the template's force, because BattleStart overwrites mForceFator and needs this copy to
  // restore it off the player's layer.
  mBossForceFactor = mForceFator;
  mIsPlayer = false;  // whatever the layer: a champion is "not a player unit" too
  mCurrentHp = mHP;
  RefreshBossBar(false);
}

void BossBase::BattleStart() {
  mLayer = gameObject()->layer();
  Trigger("Walk");
  if (BattleEvents* ev = BattleEvents::Current()) ev->SetCameraRadiusOffset(4);
  // A team with a boss never marches as a block.
  if (RobotTeam* team = mRobotTeam.Get()) team->SeparateTheTeam();
  if (mLayer == kForceLayerNumber) {
    mForceFator = mCurrentForceFator = kPlayerLayerForce;
  } else {
    mForceFator = mCurrentForceFator = mBossForceFactor;
  }
}

// --- per frame --------------------------------------------------------------------------------

void BossBase::TurnTowardLook(float dt) {
  // Bosses stay upright: they turn about the vertical only.
  const eng::Vec3 flat(look_direction.x, 0, look_direction.z);
  // A direction that is zero or straight up or down has no heading, and normalizing it would give
  // invalid numbers, so the boss keeps its rotation.
  if (glm::length(flat) < 1e-5f) return;
  look_rotation = eng::LookRotation(glm::normalize(flat));
  TurnToward(look_rotation, dt);
}

void BossBase::Update() {
  if (mIsDead) return;
  const float dt = eng::Time::deltaTime();
  if (mIsMoveBySelf) {
    if (eng::Transform* target = mTarget.Get()) {
      const eng::Vec3 d = target->position() - position();
      const float len = glm::length(d);
      if (len > 1e-5f)
        if (eng::Rigidbody* rb = mRigidbody.Get())
          rb->AddForce(d / len * mCurrentForceFator * mSpeedChangeFactor, eng::ForceMode::Force);
    }
    RobotBase* victim = mAttackTarget.Get();
    // Replaces a missing or dead victim before the look direction is worked out, so the boss turns
    // toward the new one in the same frame. The push above still used the old target.
    if (!victim || victim->mIsDead) BossFindATarget(false);
    victim = mAttackTarget.Get();
    eng::Transform* target = mTarget.Get();
    // The victim's position takes precedence; mTarget only serves when there is no victim. With
    // neither, the last look direction stays.
    if (target || (victim && !victim->mIsDead))
      look_direction = (victim ? victim->position() : target->position()) - position();
    TurnTowardLook(dt);
  }
  // Outside the movement block, so the attack timer also runs for a boss that does not move by
  // itself.
  if (mIsAttacking) StepAttackTimer(dt);
}

void BossBase::ChampionStartStats() {
  ApplyConfigStats(true);
  PlayAnim("walk");
  ApplyPerfectTail(false);  // no yellow trail for champions
  mIsDead = false;
}

// --- victims ----------------------------------------------------------------------------------

void BossBase::BossFindATarget(bool contain_last) {
  // Rebuilds the candidates from the living units of the opposing list. A boss on neither of the
  // two layers finds no side, so its list stays empty and its victim is kept.
  mRobotFindList.clear();
  const int layer = gameObject()->layer();
  const RobotTeamManager* teams = RobotTeamManager::mInstance;
  const TeamList* side = nullptr;
  if (teams) {
    if (layer == eng::Layers::NameToLayer("AI"))
      side = &teams->mTeamInBattleList;
    else if (layer == PlayerLayer())
      side = &teams->mEnemyTeamInBattleList;
  }
  if (side)
    for (const auto& team_ref : *side) {
      const RobotTeam* team = team_ref.Get();
      if (!team || team->mIsAllDead) continue;
      for (const auto& unit_ref : team->mRobotList)
        if (RobotBase* unit = unit_ref.Get(); unit && unit->mCurrentHp > 0) mRobotFindList.emplace_back(unit);
    }
  // With three living units, one of them the current victim, the pick is between the other two. If
  // the victim is the last one alive, the list empties and the return below keeps it.
  if (!contain_last)
    if (RobotBase* last = mAttackTarget.Get())
      std::erase_if(mRobotFindList, [last](const eng::Ref<RobotBase>& r) { return r.Get() == last; });
  if (mRobotFindList.empty()) return;
  RobotBase* pick =
      mRobotFindList[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(mRobotFindList.size())))]
          .Get();
  // These two are set together, so that the push and the blows aim at the same unit.
  mAttackTarget = pick;
  mTarget = pick->transform();
}

void BossBase::StartAttack(const char* trigger) {
  Trigger(trigger);
  // Held until BossAttackFinish; a clip that never fires that event would leave the boss unable to
  // move.
  SetBodyKinematic(true);
  mCurrentCD = mAttackCD;
}

bool BossBase::VictimWithin(float distance) const {
  const RobotBase* victim = mAttackTarget.Get();
  return victim && !victim->mIsDead && glm::length(victim->position() - position()) <= distance;
}

// --- damage and death -------------------------------------------------------------------------

void BossBase::TakeDamage(float damage) {
  // Hits after death are ignored, so the boss bar does not shake for a fallen boss. Otherwise the
  // base class applies the damage first and the bar refreshes afterwards.
  if (mIsDead) return;
  RobotBase::TakeDamage(damage);
  RefreshBossBar(true);
}

void BossBase::IAmDead() {
  if (mIsDead) return;
  // Set before the reward is paid, so a second call returns early and the kill pays only once.
  mIsDead = true;
  mCurrentHp = 0;
  PayKillReward();  // a boss is never a player unit
  LeaveDeadDot(true);
  // With an animator, the clip must fire BossDieFinish for the boss to vanish; without one, it is
  // called directly.
  if (mAnimator) {
    Trigger("Die");  // stays visible for the fall; the clip ends in BossDieFinish
  } else {
    BossDieFinish();
  }
}

void BossBase::BossDieFinish() {
  if (BattleEvents* ev = BattleEvents::Current()) ev->Effect(BattleEffect::bossDie, position(), 1);
  // The object may be destroyed within the 0.15 s, so the delayed call holds a Ref and checks it.
  eng::Ref<eng::GameObject> go(gameObject());
  eng::Tweens::DelayedCall(0.15f, [go] {
    if (eng::GameObject* g = go.Get()) g->SetActive(false);
  }).SetTarget(this);
}

void BossBase::BossAttackFinish() {
  SetBodyKinematic(false);
  BossFindATarget(false);
}

// --- blows ------------------------------------------------------------------------------------

void BossBase::Strike(RobotBase* unit, const eng::Vec3& from, float push, float spin, float damage,
                      bool damage_it) {
  eng::Vec3 d = unit->position() - from;
  const float len = glm::length(d);
  // The push has the same strength at any distance. A unit exactly at the origin has no direction
  // and gets no push, but is still spun and, if asked, damaged.
  if (len > 1e-5f)
    if (eng::Rigidbody* rb = unit->mRigidbody.Get()) rb->AddForce(d / len * push, eng::ForceMode::Force);
  unit->RotForAWhile(spin);
  if (damage_it) unit->TakeDamage(damage);
}

int BossBase::StrikeColliders(const std::vector<eng::Collider*>& hits, const Blow& blow) {
  int struck = 0;
  // The throw starts from the boss's body, not from the centre of the blow, so a strike in front
  // of the boss pushes units away from the boss.
  const eng::Vec3 from = position();
  for (eng::Collider* c : hits) {
    if (!c) continue;
    eng::GameObject* go = c->gameObject();
    // Looked up on the collider's own object, so a collider without a RobotBase beside it is
    // passed over.
    RobotBase* unit = go->GetComponent<RobotBase>();
    if (!unit || unit == this || (blow.skip_dead && unit->mIsDead)) continue;
    // A negative boss_damage_mul means no special case. With mDamage 50, damage_mul 1 and
    // boss_damage_mul 0.5, a boss takes 25 and other units 50.
    const float mul = unit->mIsBoss && blow.boss_damage_mul >= 0 ? blow.boss_damage_mul : blow.damage_mul;
    // Units on the boss's own layer are thrown and spun but take no damage.
    Strike(unit, from, blow.push, blow.spin, mDamage * mul, go->layer() != mLayer);
    ++struck;
  }
  return struck;
}

int BossBase::AreaHit(const eng::Vec3& centre, float radius, const Blow& blow) {
  return StrikeColliders(eng::Physics::OverlapSphere(centre, radius), blow);
}

int BossBase::BoxHit(const eng::Vec3& centre, const eng::Vec3& half_extents, const eng::Quat& rotation,
                     const Blow& blow) {
  return StrikeColliders(eng::Physics::OverlapBox(centre, half_extents, rotation), blow);
}

}  // namespace gs
