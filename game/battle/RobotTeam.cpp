/*
 * Drives a team through a battle in two phases. StartBattle hands the team's figures to its units
 * and frees the shared body, which Update then pushes toward the move target. Each Update first
 * recounts the living units and their centre, because targeting in other teams reads that centre.
 * When the forward ray meets another layer, SeparateTheTeam passes the body's velocity to the
 * units and switches the body off. From then on the team only picks targets and moves the point
 * its units follow.
 */
#include "game/battle/RobotTeam.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/MeshAnimPlayer.h"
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
#include "game/battle/BattleManager.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/StringManager.h"

namespace gs {

// ---- TeamListRef ----

TeamListRef::TeamListRef(RobotTeamManager* manager, TeamList RobotTeamManager::*member)
    : mManager(manager), mMember(member) {}

// The list is looked up through the manager at each call; a missing manager or member gives null.
TeamList* TeamListRef::get() const {
  RobotTeamManager* m = mManager.Get();
  return m && mMember ? &(m->*mMember) : nullptr;
}

void TeamListRef::Reset() {
  mManager.Reset();
  mMember = nullptr;
}

// ---- RobotTeam ----

namespace {
// Stands in for a missing enemy list, so loops over enemyTeams() run zero times without a null
// check.
const TeamList kNoTeams;

bool IsLive(const RobotBase* unit) { return unit && !unit->mIsDead; }
}  // namespace

RobotTeam::RobotTeam() = default;
RobotTeam::~RobotTeam() = default;

const TeamList& RobotTeam::enemyTeams() const {
  const TeamList* list = mEnemyTeamList.get();
  return list ? *list : kNoTeams;
}

void RobotTeam::Awake() {
  // A move target assigned beforehand is kept; otherwise one is created as a child of the team.
  if (!mMoveTarget) {
    eng::GameObject* target = eng::GameObject::Create("MoveTarget", transform());
    mMoveTarget = target->transform();
  }
  // A second handle to the same object: ReleaseBattle clears mMoveTarget, yet OnDestroy still has
  // to find it.
  mOwnMoveTarget = mMoveTarget->gameObject();
}

void RobotTeam::OnDestroy() {
  // The id stays empty until the first StartBattle, so a team that never fought has no tween to
  // stop.
  if (!mTeamMoveID.empty()) eng::Tweens::Kill(mTeamMoveID);
  // The move target leaves the team when the march starts; it goes with the team.
  if (eng::GameObject* target = mOwnMoveTarget.Get())
    if (!target->transform()->IsChildOf(transform())) eng::Destroy(target);
}

void RobotTeam::StartBattle() {
  // The target stays behind on the field; as a child of the body it would march with it.
  if (!mMoveTarget) Awake();
  eng::Transform* target = mMoveTarget.Get();
  if (target->IsChildOf(transform())) target->SetParent(transform()->parent(), true);
  // A team at x 5 with direction (1, 0, 0) gets its target at x 105. This far point leads the
  // march until UpdateTarget moves it onto an enemy team's centre.
  target->SetPosition(transform()->position() + 100.0f * mForceDirection);

  transform()->SetLocalScale(eng::Vec3(1));
  mIsInBattle = true;
  mIsSeparated = false;
  if (eng::Animator* anim = mAnimator.Get()) anim->SetEnabled(false);

  // If either one is missing, both are taken from the child "robot_root", so they belong to the
  // same object.
  if (!mRigidbody || !mCollider) {
    if (eng::Transform* root = transform()->Find("robot_root")) {
      mRigidbody = root->gameObject()->GetComponent<eng::Rigidbody>();
      mCollider = root->gameObject()->GetComponent<eng::Collider>();
    }
  }
  // The body has to be dynamic for the AddForce in Update to move it; SeparateTheTeam reverses
  // this line and the next.
  if (eng::Rigidbody* rb = mRigidbody.Get()) rb->SetIsKinematic(false);
  if (eng::Collider* col = mCollider.Get()) col->SetEnabled(true);
  mCurrentForceFator = mForceFator;

  if (RobotTeamManager* manager = RobotTeamManager::mInstance) {
    const bool player = gameObject()->layer() == eng::Layers::NameToLayer("Player");
    // Stores which of the manager's two lists holds the opponents: a team on "Player" refers to
    // the enemy list, any other team to the player list.
    mEnemyTeamList = TeamListRef(
        manager, player ? &RobotTeamManager::mEnemyTeamInBattleList : &RobotTeamManager::mTeamInBattleList);
  }

  for (const auto& ref : mRobotList) {
    RobotBase* unit = ref.Get();
    if (!unit) continue;
    unit->mRobotTeam = this;
    unit->mPowerUpRate = mPowerUpRate;
    unit->mForceFator = mForceFator;
    unit->mArrowResult = mArrowResult;
    unit->BattleStart();
  }
  mLastFindTargetTime = 0;

  // A new id for each start lets SeparateTheTeam and OnDestroy stop this team's turn by name.
  mTeamMoveID = StringManager::getRndomString(20);
  eng::Transform* body = mRigidbody ? mRigidbody->transform() : transform();
  eng::Tweens::LocalRotate(body, eng::Vec3(0, -mTeamMoveAngle, 0), 2.0f, eng::RotateMode::Shortest)
      .SetId(mTeamMoveID);

  if (eng::GameObject* grow = m5StarGrow.Get()) grow->SetActive(false);
}

void RobotTeam::Update() {
  if (!mIsInBattle || mIsAllDead) return;
  eng::Rigidbody* rb = mRigidbody.Get();
  mVelocity = rb ? rb->velocity() : eng::Vec3(0);
  // Runs before the battle-state checks below, so centres and living counts are also kept up while
  // the battle has not begun or is finished.
  UpdateTarget();

  const BattleManager* battle = BattleManager::mInstance;
  if (mIsSeparated || !battle || !battle->mIsBattleStart || battle->mIsBattleFinish) return;
  if (!rb || !mMoveTarget) return;
  const eng::Vec3 to_target = mMoveTarget->position() - rb->position();
  const float len = glm::length(to_target);
  // From here mForceDirection is a force, not a unit direction: a target 10 metres along x with
  // factor 3 gives (3, 0, 0). On top of the target it becomes zero, which avoids dividing by zero
  // and also skips the forward ray.
  mForceDirection = len > 1e-6f ? to_target / len * mCurrentForceFator : eng::Vec3(0);
  rb->AddForce(mForceDirection * mSpeedChangeFactor);
  CheckForwardEnemy();
}

void RobotTeam::CheckForwardEnemy() {
  if (mIsSeparated) return;
  if (glm::length(mForceDirection) < 1e-6f) return;
  // At the height of the team bodies (their boxes span 0.1 to 1.1 above the root), level, so it
  // meets a marching team and passes over the floor.
  eng::Vec3 along = mForceDirection;
  along.y = 0;
  if (glm::length(along) < 1e-6f) return;
  const eng::Vec3 from = transform()->position() + eng::Vec3(0, kForwardRayHeight, 0);
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(from, along, 5.0f, eng::Physics::kAllLayers, &hit)) return;
  if (hit.collider && hit.collider->gameObject()->layer() != gameObject()->layer()) SeparateTheTeam();
}

void RobotTeam::UpdateTarget() {
  // The units lie all over memory: their table slots, the units, their transforms and what their
  // own steps resolve are asked for a team at a time, so the misses overlap instead of queueing
  // (the loop below reads them through their refs as before).
  for (const auto& ref : mRobotList) ref.Prefetch();
  for (const auto& ref : mRobotList)
    if (const RobotBase* unit = ref.Get()) __builtin_prefetch(unit);
  for (const auto& ref : mRobotList)
    if (const RobotBase* unit = ref.Get()) {
      unit->transform()->PrefetchChain();
      unit->PrefetchStep();  // the units' own steps follow in the frame walk
    }
  team_member_center = eng::Vec3(0);
  alive_team_member_number = 0;
  for (const auto& ref : mRobotList) {
    RobotBase* unit = ref.Get();
    if (!IsLive(unit)) continue;
    // A unit knocked off the field falls for ever: it is out of the fight, or the battle could
    // never end.
    const eng::Vec3 at = unit->transform()->position();
    // IAmDead comes before the skip, so the fallen unit is missing from both the sum and the count
    // of this same frame.
    if (at.y < kFallenBelow) {
      unit->IAmDead();
      continue;
    }
    team_member_center += at;
    ++alive_team_member_number;
  }
  // Units at x 1, 2 and 6 give a centre of 3. With none alive the last centre stays and the
  // division by zero is avoided.
  mIsAllDead = alive_team_member_number == 0;
  if (!mIsAllDead) mTeamMemberCenter = team_member_center / static_cast<float>(alive_team_member_number);

  if (mIsSeparated)
    UpdateTargetWhenSeparated();
  else
    UpdateTargetWhenNotSeparated();

  if (RobotTeam* target = mAttackTarget.Get()) {
    // The units' own target is this same transform, so moving it steers a separated team as well
    // as a marching one.
    if (eng::Transform* move = mMoveTarget.Get()) move->SetPosition(target->mTeamMemberCenter);
    if (eng::Time::time() - mLastFindTargetTime >= 3.0f) ChangeTarget();
  }
}

void RobotTeam::UpdateTargetWhenNotSeparated() {
  RobotTeam* target = mAttackTarget.Get();
  if (!target) {
    if (IsRunOver()) {
      FindAttckTarget(true);
      for (const auto& ref : mRobotList)
        if (RobotBase* unit = ref.Get(); IsLive(unit)) unit->mIsLookAtTarget = true;
    }
  } else if (target->mIsAllDead) {
    FindAttckTarget(true);
  }
}

void RobotTeam::UpdateTargetWhenSeparated() {
  RobotTeam* target = mAttackTarget.Get();
  if (!target || target->mIsAllDead) FindAttckTarget(false);
}

bool RobotTeam::IsRunOver() {
  for (const auto& ref : enemyTeams()) {
    const RobotTeam* enemy = ref.Get();
    if (!enemy || enemy->mIsAllDead) continue;
    // With an enemy centre at x 20, a team at 15 gets false because 14 is below 15, while a team
    // at 13 passes. Dead teams are skipped, so having no living enemy gives true.
    if (enemy->mTeamMemberCenter.x - 6.0f < mTeamMemberCenter.x) return false;
  }
  return true;
}

void RobotTeam::FindAttckTarget(bool is_allow_the_same) {
  target_random.clear();
  RobotTeam* current = mAttackTarget.Get();
  for (const auto& ref : enemyTeams()) {
    RobotTeam* team = ref.Get();
    if (!team || team->mIsAllDead) continue;
    // With is_allow_the_same false the current target is left out; if it was the sole candidate,
    // the list stays empty and mAttackTarget is unchanged.
    if (!is_allow_the_same && current && team == current) continue;
    target_random.push_back(team);
  }
  if (!target_random.empty())
    mAttackTarget =
        target_random[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(target_random.size())))];
  // Restarts the three-second wait even when no team was found.
  mLastFindTargetTime = eng::Time::time();
}

void RobotTeam::SeparateTheTeam() {
  if (mIsSeparated) return;
  eng::Tweens::Kill(mTeamMoveID);
  mIsSeparated = true;
  if (!mAttackTarget) FindAttckTarget(true);
  // Drawn once for the whole team, so its units share one pace: 1.2 with a force factor of 3 gives
  // each 3.6.
  const float r = eng::Random::Range(0.5f, 1.5f);
  for (const auto& ref : mRobotList) {
    RobotBase* unit = ref.Get();
    if (!IsLive(unit)) continue;
    // mVelocity was read while the body was still dynamic, so the units carry the march's speed
    // on.
    unit->SeperateFromTeam(mVelocity);
    unit->mCurrentForceFator = r * unit->mForceFator;
  }
  if (eng::Rigidbody* rb = mRigidbody.Get()) rb->SetIsKinematic(true);
  if (eng::Collider* col = mCollider.Get()) col->SetEnabled(false);
  UpdateTargetWhenSeparated();
}

void RobotTeam::ReleaseBattle() {
  for (auto& ref : mRobotList) {
    if (RobotBase* unit = ref.Get()) unit->ReleaseBattle();
    ref.Reset();
  }
  mRobotList.clear();
  if (TeamList* list = mEnemyTeamList.get()) {
    // The list belongs to the manager, so this empties it for every team that refers to it.
    for (auto& ref : *list) ref.Reset();
    list->clear();
  }
  mEnemyTeamList.Reset();
  for (auto& ref : target_random) ref.Reset();
  target_random.clear();
  mMoveTarget.Reset();
  mAttackTarget.Reset();
}

void RobotTeam::RobotTeamShowUp() {
  const eng::Vec3 p = transform()->position();
  if (BattleEvents* ev = BattleEvents::Current()) {
    ev->Effect(BattleEffect::teamShowUp, p, 1);
    ev->TeamShowUpSound(mIsGetOrFuse, p);
  }
}

void RobotTeam::RobotTeamShowUpAnimStart() {
  // The last two digits of the id decide: 306 gives 6 and counts as six-star, 305 gives 5 and
  // plays "idle" instead.
  const bool six_star = mTeamID % 100 >= 6;
  for (const auto& ref : mRobotList) {
    RobotBase* unit = ref.Get();
    if (!unit) continue;
    unit->gameObject()->SetActive(true);
    if (six_star) {
      if (eng::GameObject* effect = mUnLockSixEffect.Get()) {
        // Switching it off first gives an already active effect a fresh activation.
        effect->SetActive(false);
        effect->SetActive(true);
      }
    } else if (eng::MeshAnimPlayer* player = unit->mAnimPlayer.Get()) {
      player->Play("idle");
    }
  }
}

}  // namespace gs
