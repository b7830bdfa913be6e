/*
 * Moves the gauge each frame, until the battle starts, to the screen point just beyond the front
 * row's middle cell.
 */
#include "game/roster/ArrowGaugePlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleManager.h"
#include "game/battle/RobotTeam.h"
#include "game/roster/RobotGrid.h"
#include "game/roster/RobotGridManager.h"

namespace gs {

namespace {
// Returns the first cell with this id, or null if the board has none.
const RobotGrid* Cell(const RobotGridManager& grid, int id) {
  for (const eng::Ref<RobotGrid>& ref : grid.mGridList)
    if (const RobotGrid* cell = ref.Get(); cell && cell->mGridID == id) return cell;
  return nullptr;
}
}  // namespace

void ArrowGaugePlacement::LateUpdate() {
  eng::RectTransform* gauge = mGauge.Get();
  const RobotGridManager* grid = RobotGridManager::mInstance;
  const BattleManager* battle = BattleManager::mInstance;
  const eng::Camera* cam = mCamera.Get() ? mCamera.Get() : eng::Camera::main();
  if (!gauge || !grid || !cam || (battle && battle->mIsBattleStart)) return;
  // The middle of the front row and the cell behind it give the way toward the enemy.
  const RobotGrid* front = Cell(*grid, 104);
  const RobotGrid* behind = Cell(*grid, 204);
  if (!front || !behind) return;
  const eng::Vec3 f = front->transform()->position(), b = behind->transform()->position();
  // Half a cell step past the front cell's centre is its outer edge: with the front at z 2 and the
  // one behind at z 0, the edge lies at z 3, then raised by mHeadroom.
  const eng::Vec3 edge = f + (f - b) * 0.5f + eng::Vec3(0, mHeadroom, 0);
  const eng::Vec3 s = cam->WorldToScreenPoint(edge);
  // A point behind the camera has no usable screen position, so the gauge stays where it was.
  if (s.z <= 0) return;
  gauge->transform()->SetPosition({s.x, s.y + mGap, 0});
}

}  // namespace gs
