/*
 * Handles the ordinary win: ShowUp() records it and starts the show animation, RollFinish() opens
 * the buttons after the coin roll, and OnClickNext() reports and leaves. The base class keeps the
 * state, and its BeginShow(), EndRoll() and BeginLeave() decide whether each step may run.
 */
#include "game/rewards/BattleWinPanel.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/FlagText.h"
#include "game/presentation/EffectManager.h"
#include "game/rewards/MainUIHub.h"
#include "game/rewards/WinRewards.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetMsgManager.h"

namespace gs {

void BattleWinPanel::ShowUp() {
  BattleTable* table = BattleTable::mInstance;
  // The table is tested first, so without one BeginShow() is not called and the panel stays
  // hidden.
  if (!table || !BeginShow()) return;
  table->mLoseCount = 0;
  if (EffectManager* fx = EffectManager::mInstance) fx->PlayFireWork();
  if (eng::Animator* a = mAnimator.Get()) a->SetTrigger("Show");
  if (AudioManager* m = AudioManager::mInstance) AudioManager::PlayUi(m->mWinCip);
  const int won = account::GetInt(key::kLevel, 1);
  UnlockTeamKindsForLevel(won);
  // With level 9 read here, the marker is set if the chapter opens at level 10; an existing marker
  // is left alone.
  if (table->mUnlockChapter02Level == won + 1 && !account::Has(key::kUnLockChapter))
    account::Set(key::kUnLockChapter, flag_text::kMarker);
  SendWinEvents(table->mLevel);
  telemetry::Send("VICTORY", BattleResultInfo());
  table->RecordBattleWin();
  HideBackButton();
}

void BattleWinPanel::RollFinish() {
  if (!EndRoll()) return;
  if (MainUIHub* ui = MainUIHub::Current()) ui->ShowRateGame();
}

void BattleWinPanel::OnClickNext() {
  const BattleTable* table = BattleTable::mInstance;
  MainUIHub* ui = MainUIHub::Current();
  // BeginLeave() comes last so that a missing table or hub does not use up the one press.
  if (!table || !ui || !BeginLeave()) return;
  attribution::Track("Next", fmt::format("level:{}", table->mLevel - 1) + ";where:win");
  telemetry::Send("videoshow", fmt::format("Type:RW;where:Win;level:{}", table->mLevel) +
                                   ";ad:" + (mIsHasVideo ? "True" : "False"));
  ui->NextBattle(-1);
  ui->SetPerfectButtonShown(false);
  gameObject()->SetActive(false);
}

}  // namespace gs
