#include "game/screens/WeekPanel.h"

#include "engine/core/GameObject.h"
#include "game/flow/MainUI.h"

namespace gs {

void WeekPanel::ShowPanel() { gameObject()->SetActive(true); }
void WeekPanel::HidePanel() { gameObject()->SetActive(false); }
bool WeekPanel::isShowing() const { return gameObject()->activeSelf(); }

void WeekPanel::OnClickClaim() {
  if (!isShowing()) return;
  if (MainUI* ui = MainUI::mInstance) ui->GiveWeeklyTeam("Week");
  HidePanel();
}

}  // namespace gs
