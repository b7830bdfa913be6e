#include "game/rewards/UnlockTeamPanel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/BattleTable.h"
#include "game/flow/MainUI.h"
#include "game/screens/MainPanel.h"

namespace gs {

bool UnlockTeamPanel::isShowing() const { return gameObject()->activeSelf(); }

void UnlockTeamPanel::UnlockTeam(int team_id) {
  mShownTeamID = team_id;
  gameObject()->SetActive(true);
  if (eng::Text* t = mTitleText.Get()) t->SetText(fmt::format("New team {}", team_id));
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
