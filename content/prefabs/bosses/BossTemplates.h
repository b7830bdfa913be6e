#pragma once
// Boss templates: a boss kind's class (BossMetalon, …, RobotGolem) on a free-standing body with
// its figure, animator, event relay, limb poser and hit effects, carrying the figures it fights
// with (mHP, mDamage, mAttackCD, mForceFator). Every boss unit id of formations.json (811…858 and
// the developer layouts' ids) builds through BuildBossUnit, which the enemy unit templates
// "EnemyUnit/<id>" and the developer layouts use; "Boss/<name>" holds each kind with its first
// chapter's figures (developer tools).
//
// The body is heavy (its force pushes it at a walking pace the kind sets) and rides like a unit
// until its team separates: kinematic, collider off. It keeps layer 0; the layout puts it on "AI".
#include <string>

#include "content/prefabs/bosses/BossData.h"

namespace eng {
class Transform;
}
namespace gs {
class BossBase;
}

namespace gs::content {

// The body's drag; its mass makes the force walk it at its kind's pace (BossKind::mWalkSpeed).
inline constexpr float kBossDrag = 2;

// Null when the figures name no boss kind.
BossBase* BuildBoss(const BossFigures& figures, eng::Transform* parent = nullptr);
// The boss of a unit id; null when no formation names the id.
BossBase* BuildBossUnit(int unit_id, eng::Transform* parent = nullptr);
void RegisterBossTemplates();

}  // namespace gs::content
