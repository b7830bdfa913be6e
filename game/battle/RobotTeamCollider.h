#pragma once
// Sits on the team body's collider object and separates the team when the body touches an enemy
// (or a teammate, for teams set to separate on that too).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace gs {

class RobotTeam;

class RobotTeamCollider : public eng::Component {
 public:
  eng::Ref<RobotTeam> mTeam;
  bool WantsUpdates() const override { return false; }
  void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace gs
