/*
 * Drives the lose screen through the base class's states: ShowUp opens it and records the loss,
 * RollFinish brings up the buttons, and OnClickNext reports the choice and moves on. Each stage is
 * accepted only after the one before it.
 */
#include "game/rewards/BattleLosePanel.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/rewards/MainUIHub.h"
#include "game/rewards/WinRewards.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetMsgManager.h"

namespace gs {

void BattleLosePanel::ShowUp() {
  BattleTable* table = BattleTable::mInstance;
  // BeginShow is tested last because it changes state; a repeated call stops here and does not
  // count the loss twice.
  if (!table || !BeginShow()) return;
  // The streak is per level: losing on 12, 12, then 13 gives 1, 2, 1.
  if (table->mLevel == table->mLastLoseLevel) {
    ++table->mLoseCount;
  } else {
    table->mLoseCount = 1;
    table->mLastLoseLevel = table->mLevel;
  }
  if (AudioManager* m = AudioManager::mInstance) AudioManager::PlayUi(m->mLoseClip);
  if (eng::Animator* a = mAnimator.Get()) a->SetTrigger("Show");
  telemetry::Send("fail", BattleResultInfo());
  HideBackButton();
}

void BattleLosePanel::RollFinish() { EndRoll(); }

void BattleLosePanel::OnClickNext() {
  const BattleTable* table = BattleTable::mInstance;
  MainUIHub* ui = MainUIHub::Current();
  // BeginLeave also goes last: without a table or hub the panel stays open, and a second click
  // reports nothing.
  if (!table || !ui || !BeginLeave()) return;
  attribution::Track("Next", fmt::format("level:{}", table->mLevel) + ";where:lose");
  telemetry::Send("videoshow", fmt::format("Type:RW;where:Lose;level:{}", table->mLevel) +
                                   ";ad:" + (mIsHasVideo ? "True" : "False"));
  ui->NextBattle(-1);
  gameObject()->SetActive(false);
  if (account::GetInt(key::kLevel, 1) >= kPerfectOfferLevel && AdManager::VideoReady())
    ui->SetPerfectButtonShown(true);
}

}  // namespace gs
