/*
 * Turns a touch of the team's body into SeparateTheTeam, unless the other object shares this layer
 * and the team does not separate on teammates.
 */
#include "game/battle/RobotTeamCollider.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "game/battle/RobotTeam.h"

namespace gs {

void RobotTeamCollider::OnCollisionEnter(const eng::Collision& collision) {
  RobotTeam* team = mTeam.Get();
  if (!team || !collision.gameObject) return;
  if (!team->mIsSeperateHitTeammate && collision.gameObject->layer() == gameObject()->layer()) return;
  team->SeparateTheTeam();
}

}  // namespace gs
