#include "game/screens/RateGamePanel.h"

#include "engine/core/GameObject.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/FlagText.h"
#include "game/core/BattleTable.h"

namespace gs {

void RateGamePanel::ShowRateGame() {
  if (account::Has(key::kRateGame)) return;
  if (!BattleTable::mInstance || BattleTable::mInstance->mLevel != 8) return;
  gameObject()->SetActive(true);
  account::Set(key::kRateGame, flag_text::kMarker);
  account::Save();
}

void RateGamePanel::OnClickBack() { gameObject()->SetActive(false); }
bool RateGamePanel::isShowing() const { return gameObject()->activeSelf(); }

}  // namespace gs
