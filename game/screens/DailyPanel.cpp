#include "game/screens/DailyPanel.h"

#include "engine/core/GameObject.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/StringManager.h"
#include "game/rewards/MainUIHub.h"
#include "game/screens/MainPanel.h"
#include "game/services/NetMsgManager.h"

namespace gs {

void DailyPanel::ShowPanel() { gameObject()->SetActive(true); }
void DailyPanel::HidePanel() { gameObject()->SetActive(false); }
bool DailyPanel::isShowing() const { return gameObject()->activeSelf(); }

void DailyPanel::OnClickClaim() {
  if (!isShowing()) return;
  account::AddCoins(10000);
  account::Save();
  telemetry::Send("GetMoney", NetMsgManager::GetStandaMsg() + ";Where:Daily;Count:10000");
  account::Set(key::kClaimTime, StringManager::getDateDayString());
  account::Save();
  HidePanel();
  if (MainUIHub* ui = MainUIHub::Current())
    if (MainPanel* main = ui->mMainPanel.Get()) main->UpdatePanelInfo();
}

}  // namespace gs
