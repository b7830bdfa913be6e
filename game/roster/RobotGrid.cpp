/*
 * Keeps a cell's unlock flag and marker tint in step, and gives the floor point for its team.
 */
#include "game/roster/RobotGrid.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/RobotTeam.h"

namespace gs {

void RobotGrid::UpdateGrid(bool is_unlock, const eng::Color& unlock_look, const eng::Color& lock_look) {
  mIsUnlock = is_unlock;
  SetMarker(is_unlock ? unlock_look : lock_look);
}

void RobotGrid::SetMarker(const eng::Color& look) {
  // A cell without a marker skips the tint; its unlock flag is still updated.
  if (eng::MeshRenderer* marker = mUI.Get()) marker->SetColor(look);
}

eng::Vec3 RobotGrid::StandPosition() const {
  const eng::Vec3 p = transform()->position();
  return {p.x, 0, p.z};
}

}  // namespace gs
