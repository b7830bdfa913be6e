#include "game/roster/TeamStarBadges.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/battle/RobotTeam.h"
#include "game/core/TeamId.h"
#include "game/roster/RobotGrid.h"
#include "game/roster/RobotGridManager.h"

namespace gs {

void TeamStarBadges::Update() {
  const RobotGridManager* grid = RobotGridManager::mInstance;
  const BattleManager* battle = BattleManager::mInstance;
  // From the START tap until the field is cleared for the next battle the camera looks at the
  // fight, not the board: badges would float over the field and the result cards.
  const bool in_battle = battle && battle->mIsBattleStart;
  const eng::Camera* cam = mCamera.Get() ? mCamera.Get() : eng::Camera::main();
  size_t used = 0;
  if (grid && cam && !in_battle)
    for (const eng::Ref<RobotGrid>& ref : grid->mGridList) {
      if (used >= mBadges.size()) break;
      const RobotGrid* cell = ref.Get();
      const RobotTeam* team = cell ? cell->mRobotTeam.Get() : nullptr;
      if (!team || !team->gameObject()->activeInHierarchy()) continue;
      // The front edge of the cell, as the camera sees it: clear of the team's body.
      const eng::Vec3 at = cell->transform()->position();
      eng::Vec3 toward = cam->transform()->position() - at;
      toward.y = 0;
      const float len = glm::length(toward);
      const eng::Vec3 feet = len > 1e-4f ? at + toward * (mDrop / len) : at;
      const eng::Vec3 s = cam->WorldToScreenPoint(feet);
      // Off the screen (the battle camera still looking at the field as the fade begins): none.
      if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > eng::Screen::width() || s.y > eng::Screen::height())
        continue;
      Badge& b = mBadges[used++];
      eng::RectTransform* rect = b.mRect.Get();
      if (!rect) continue;
      rect->gameObject()->SetActive(true);
      rect->transform()->SetPosition({s.x, s.y, 0});
      const int level = team_id::Level(team->mTeamID);
      if (eng::Text* t = b.mLevel.Get(); t && t->text() != std::to_string(level))
        t->SetText(std::to_string(level));
      // Six and seven stars wear the red star of the upgraded teams.
      if (eng::Image* star = b.mStar.Get())
        star->SetColor(level >= 6 ? eng::Color(1.0f, 0.25f, 0.2f, 1) : eng::Color(1.0f, 0.84f, 0.15f, 1));
    }
  for (size_t i = used; i < mBadges.size(); ++i)
    if (eng::RectTransform* rect = mBadges[i].mRect.Get(); rect && rect->gameObject()->activeSelf())
      rect->gameObject()->SetActive(false);
}

}  // namespace gs
