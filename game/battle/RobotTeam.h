#pragma once
// A team of robot units. On the grid it is a template instance standing on a cell; in a battle it
// is one rigid body carrying its units that marches in the start arrow's direction, steers toward
// a randomly picked enemy team and breaks up into free units (separates) when it meets the enemy.
// Player teams sit on the physics layer "Player", enemy teams on "AI"; sides are told by layer.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/GameTypes.h"

namespace eng {
class Animator;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace eng

namespace gs {

class RobotBase;
class RobotTeam;
class RobotTeamManager;

using TeamList = std::vector<eng::Ref<RobotTeam>>;

// One of the team manager's side lists, held by reference (the same list object, not a copy).
// Reads as no list once the manager is gone.
class TeamListRef {
 public:
  TeamListRef() = default;
  TeamListRef(RobotTeamManager* manager, TeamList RobotTeamManager::*member);
  TeamList* get() const;
  TeamList* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void Reset();

 private:
  eng::Ref<RobotTeamManager> mManager;
  TeamList RobotTeamManager::*mMember = nullptr;
};

class RobotTeam : public eng::Component {
 public:
  RobotTeam();
  ~RobotTeam() override;

  // --- catalogue and grid (team id = kind * 100 + level) ---
  int mTeamID = 101;
  std::string mTeamName = "Soldier";
  std::vector<std::string> mTeamIconSprite;    // picture names; the first is the team's icon
  eng::Ref<eng::Animator> mAnimator;           // show-up animation: "ShowUp", "Selected", "Idle"
  eng::Ref<eng::GameObject> m5StarGrow;        // decoration, hidden when the battle starts
  eng::Ref<eng::GameObject> mUnLockSixEffect;  // played (activated) when a six-star team shows up
  // Drawn at this scale while it stands on the board, so big teams keep inside their cell; the
  // battle brings them back to full size (physics never sees the scale).
  float mBoardScale = 1;

  // --- battle ---
  eng::Ref<eng::Rigidbody> mRigidbody;  // the marching body (kinematic on the grid)
  eng::Ref<eng::Collider> mCollider;    // the body's collider (off on the grid)
  std::vector<eng::Ref<RobotBase>> mRobotList;
  eng::Ref<eng::Transform> mMoveTarget;  // where the team and its units steer
  // Before the battle: march direction (world, set on the template). During it: the last force.
  eng::Vec3 mForceDirection{1, 0, 0};
  float mForceFator = 1;         // marching force magnitude, set from the tables at battle start
  float mCurrentForceFator = 1;  // force magnitude in use
  bool mIsInBattle = false;
  bool mIsSeparated = false;
  bool mIsSeperateHitTeammate = false;  // also separate on touching a team of the same side
  TeamListRef mEnemyTeamList;           // the manager's list of the other side
  float mPowerUpRate = 1;               // multiplier on unit hit points and damage
  ArrowResult mArrowResult = ArrowResult::ooops;
  float mTeamMoveAngle = 0;  // degrees, half the start-arrow angle
  std::string mTeamMoveID = "TeamMove";
  float mSpeedChangeFactor = 1;
  bool mIsGetOrFuse = false;       // true: arrived as a reward (landing sound), false: from a merge
  eng::Vec3 mTeamMemberCenter{0};  // mean position of the living units
  bool mIsAllDead = false;
  eng::Ref<RobotTeam> mAttackTarget;
  float mLastFindTargetTime = 0;  // game time of the last target choice, seconds

  // Virtual slots, in this order.
  virtual void StartBattle();
  virtual void UpdateTargetWhenNotSeparated();
  virtual bool IsRunOver();
  virtual void UpdateTargetWhenSeparated();

  void ReleaseBattle();
  void SeparateTheTeam();
  void FindAttckTarget(bool is_allow_the_same);
  void ChangeTarget() { FindAttckTarget(true); }
  void UpdateTarget();
  // Height above the team root of the 5 m forward ray: the middle of the team bodies.
  static constexpr float kForwardRayHeight = 0.6f;
  // Height under the ground below which a unit has fallen off the field.
  static constexpr float kFallenBelow = -10.0f;
  void CheckForwardEnemy();

  // Show-up animation events.
  void RobotTeamShowUp();
  void RobotTeamShowUpAnimStart();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The enemy teams (empty when there is no list).
  const TeamList& enemyTeams() const;
  const TeamList& targetCandidates() const { return target_random; }
  const eng::Vec3& velocity() const { return mVelocity; }

 protected:
  eng::Vec3 mVelocity{0};
  eng::Vec3 team_member_center{0};
  int alive_team_member_number = 0;
  TeamList target_random;

 private:
  eng::Ref<eng::GameObject> mOwnMoveTarget;  // the move target object this team owns
};

}  // namespace gs
