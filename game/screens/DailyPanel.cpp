/*
 * Hands out the daily reward and the compensation team. Both claims go through GiveTeam, which
 * places a team on the grid and then opens the new team card for it, and both hide the panel, so a
 * second tap fails the isShowing check. The daily team is a drawn unlocked id raised by 2: 101
 * becomes 103.
 */
#include "game/screens/DailyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/StringManager.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/MainUIHub.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/MainPanel.h"
#include "game/services/NetMsgManager.h"

namespace gs {

namespace {
// Places the team with the forced placement and shows it on the new team card labelled `where`.
void GiveTeam(const char* where, int team_id, bool reroll) {
  MainUIHub* ui = MainUIHub::Current();
  GetTeamPanel* card = ui ? ui->mGetTeamPanel.Get() : nullptr;
  if (card) card->mWhere = where;
  // The team is placed even when there is no card to show it; without a grid manager, or when the
  // placement returns null, no card opens.
  RobotTeam* team =
      RobotGridManager::mInstance ? RobotGridManager::mInstance->AddRobotTeamToGridFroce(team_id) : nullptr;
  if (card && team) card->GetTeam(team, reroll);
}
}  // namespace

void DailyPanel::ShowPanel() {
  gameObject()->SetActive(true);
  if (eng::Button* b = mCompensationButton.Get())
    b->gameObject()->SetActive(account::GetString(key::kCompensation) != "True");
}
void DailyPanel::HidePanel() { gameObject()->SetActive(false); }
bool DailyPanel::isShowing() const { return gameObject()->activeSelf(); }

void DailyPanel::OnClickClaim() {
  if (!isShowing()) return;
  account::AddCoins(kCoins);
  account::Save();
  telemetry::Send("GetMoney", NetMsgManager::GetStandaMsg() + ";Where:Daily;Count:10000");
  // The level-3 team of a kind the player has unlocked.
  if (const RobotTeamManager* teams = RobotTeamManager::mInstance)
    GiveTeam("DailySubscription", teams->GetUnlockRobotTeam() + 2, true);
  // The first save came before this value was set, so the claim day needs its own.
  account::Set(key::kClaimTime, StringManager::getDateDayString());
  account::Save();
  HidePanel();
  if (MainUIHub* ui = MainUIHub::Current())
    if (MainPanel* main = ui->mMainPanel.Get()) main->UpdatePanelInfo();
}

void DailyPanel::OnCompensationClaimClick() {
  // An empty list would leave no valid index for the pick below.
  if (!isShowing() || teamid.empty()) return;
  // Seven ids give indexes 0 to 6, which relies on Range leaving out its upper bound.
  const int pick = teamid[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(teamid.size())))];
  GiveTeam("DailyCompensation", pick, false);
  account::Set(key::kCompensation, "True");
  account::Save();
  HidePanel();
}

}  // namespace gs
