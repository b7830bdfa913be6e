/*
 * Shows and hides the weekly offer, and on a claim asks the main UI hub for the team before
 * closing.
 */
#include "game/screens/WeekPanel.h"

#include "engine/core/GameObject.h"
#include "game/rewards/MainUIHub.h"

namespace gs {

void WeekPanel::ShowPanel() { gameObject()->SetActive(true); }
void WeekPanel::HidePanel() { gameObject()->SetActive(false); }
bool WeekPanel::isShowing() const { return gameObject()->activeSelf(); }

void WeekPanel::OnClickClaim() {
  // A claim hides the panel, so a repeated click gives nothing more.
  if (!isShowing()) return;
  if (MainUIHub* ui = MainUIHub::Current()) ui->GiveWeeklyTeam("Week");
  HidePanel();
}

}  // namespace gs
