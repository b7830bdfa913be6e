#include "game/rewards/LevelUpSix.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/core/BattleTable.h"
#include "game/services/NetMsgManager.h"

namespace gs {

void LevelUpSix::ShowPanel() { gameObject()->SetActive(true); }
bool LevelUpSix::isShowing() const { return gameObject()->activeSelf(); }

void LevelUpSix::OnClickClose() {
  const int level = BattleTable::mInstance ? BattleTable::mInstance->mLevel : 1;
  telemetry::Send("videoshow", fmt::format("Type:RW;where:LevelUpSix;level:{}", level) +
                                   ";ad:" + (mIsHasVideo ? "True" : "False"));
  gameObject()->SetActive(false);
}

}  // namespace gs
