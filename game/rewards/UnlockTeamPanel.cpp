#include "game/rewards/UnlockTeamPanel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BattleTable.h"
#include "game/flow/MainUI.h"
#include "game/screens/MainPanel.h"

namespace gs {

bool UnlockTeamPanel::isShowing() const { return gameObject()->activeSelf(); }

void UnlockTeamPanel::UnlockTeam(int team_id) {
  mShownTeamID = team_id;
  gameObject()->SetActive(true);
  const TeamCardFace* face = nullptr;
  for (const TeamCardFace& f : mTeamFaceList)
    if (f.mTeamID == team_id) face = &f;
  // A kind the list does not know still gets a name rather than a bare number.
  if (eng::Text* t = mTitleText.Get()) t->SetText(face ? face->mTeamName : fmt::format("Team {}", team_id));
  if (eng::Image* icon = mTeamIcon.Get()) {
    icon->gameObject()->SetActive(face && !face->mTeamIconSprite.empty());
    if (face && !face->mTeamIconSprite.empty()) face->mTeamIconSprite.front().ApplyTo(icon);
  }
  if (MainUI* ui = MainUI::mInstance)
    if (MainPanel* main = ui->mMainPanel.Get()) main->gameObject()->SetActive(false);
}

void UnlockTeamPanel::OnClickBack() {
  if (!isShowing()) return;
  gameObject()->SetActive(false);
  MainUI* ui = MainUI::mInstance;
  if (!ui) return;
  if (MainPanel* main = ui->mMainPanel.Get()) {
    main->gameObject()->SetActive(true);
    main->UpdatePanelInfo();
  }
  if (BattleTable* bt = BattleTable::mInstance; bt && bt->mUnlockChapter02Level == bt->mLevel) ui->CheckCource();
}

}  // namespace gs
