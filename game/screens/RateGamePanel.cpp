#include "game/screens/RateGamePanel.h"

#include "engine/core/GameObject.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"

namespace gs {

void RateGamePanel::ShowRateGame() {
  if (account::Has("Account.RateGame")) return;
  if (!BattleTable::mInstance || BattleTable::mInstance->mLevel != 8) return;
  gameObject()->SetActive(true);
  account::Set("Account.RateGame", "1");
  account::Save();
}

void RateGamePanel::OnClickBack() { gameObject()->SetActive(false); }
bool RateGamePanel::isShowing() const { return gameObject()->activeSelf(); }

}  // namespace gs
