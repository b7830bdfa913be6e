#include "game/rewards/BattleWinBossPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"
#include "game/flow/MainUI.h"
#include "game/presentation/EffectManager.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/WinRewards.h"
#include "game/screens/MainPanel.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetMsgManager.h"

namespace gs {

bool BattleWinBossPanel::isShowing() const { return gameObject()->activeSelf(); }

void BattleWinBossPanel::ShowUp() {
  BattleTable* table = BattleTable::mInstance;
  if (!table || isShowing()) return;
  gameObject()->SetActive(true);
  table->mLoseCount = 0;
  if (EffectManager* fx = EffectManager::mInstance) fx->PlayFireWork();
  if (eng::Animator* a = mAnimator.Get()) a->SetTrigger("Show");
  UnlockTeamKindsForLevel(account::GetInt("Account.Level", 1));
  SendWinEvents(table->mLevel);
  telemetry::Send("VICTORY", BattleResultInfo());
  table->RecordBattleWin();
  if (MainUI* ui = MainUI::mInstance)
    if (GamingPanel* hud = ui->mGamingPanel.Get())
      if (eng::GameObject* back = hud->mBackButton.Get()) back->SetActive(false);
  if (eng::GameObject* video = mButtonVideo.Get()) video->SetActive(false);
  if (eng::GameObject* next = mButtonNext.Get()) next->SetActive(true);
  mIsHasVideo = false;
}

void BattleWinBossPanel::OnClickNext() {
  const BattleTable* table = BattleTable::mInstance;
  MainUI* ui = MainUI::mInstance;
  if (!table || !ui || !isShowing()) return;
  attribution::Track("Next", "level:" + std::to_string(table->mLevel - 1) + ";where:win");
  gameObject()->SetActive(false);
  if (MainPanel* main = ui->mMainPanel.Get())
    if (eng::GameObject* perfect = main->mPrefectBtn.Get()) perfect->SetActive(false);
  telemetry::Send("videoshow", "Type:RW;where:Win;level:" + std::to_string(table->mLevel) +
                                   ";ad:" + (mIsHasVideo ? "True" : "False"));
  ui->NextBattle(-1);
}

}  // namespace gs
