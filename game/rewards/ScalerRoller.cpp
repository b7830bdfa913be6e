#include "game/rewards/ScalerRoller.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/GamingPanelResultScore.h"
#include "game/rewards/MainUIHub.h"
#include "game/services/NetMsgManager.h"

namespace gs {

void ScalerRoller::Awake() {
  if (eng::Animator* a = mAnimator.Get()) {
    a->RegisterEvent(
        "SetRollNumber", [this] { SetRollNumber(); }, this);
    a->RegisterEvent(
        "RollFinish", [this] { RollFinish(); }, this);
  }
}

void ScalerRoller::ShowDigit(size_t index, int digit) {
  if (index >= mImageList.size() || digit < 1 || digit > 3) return;
  eng::Image* img = mImageList[index].Get();
  if (!img) return;
  if (static_cast<size_t>(digit - 1) < mNumberSprite.size()) img->SetPicture(mNumberSprite[digit - 1]);
  if (eng::Text* caption = img->GetComponentInChildren<eng::Text>(true))
    caption->SetText(fmt::format("x{}", digit));
}

void ScalerRoller::StartRoll() {
  gameObject()->SetActive(true);
  mPhase = Phase::Rolling;
  if (eng::Animator* a = mAnimator.Get()) {
    a->SetEnabled(true);
    a->SetTrigger("Roll");
  }
  if (AudioManager* m = AudioManager::mInstance) AudioManager::PlayUi(m->mRollClip);
  for (size_t i = 1; i < mImageList.size(); ++i) ShowDigit(i, eng::Random::Range(1, 4));
  mStartRollMoney = BattleTable::mInstance ? BattleTable::mInstance->mScore : 0;
  mNumber = ConfigManager::mInstance ? ConfigManager::mInstance->GetRollerNumber() : 1;
}

void ScalerRoller::SetRollNumber() {
  if (mPhase != Phase::Rolling) return;
  mPhase = Phase::Stopped;
  ShowDigit(0, mNumber);
}

void ScalerRoller::RollFinish() {
  if (mPhase != Phase::Rolling && mPhase != Phase::Stopped) return;
  if (mPhase == Phase::Rolling) ShowDigit(0, mNumber);
  mPhase = Phase::Paid;
  BattleTable* table = BattleTable::mInstance;
  if (!table) return;
  table->mScore *= mNumber;
  account::AddCoins(table->mScore);
  account::Save();
  if (AudioManager* m = AudioManager::mInstance) AudioManager::PlayUi(m->mCoinClip);
  telemetry::Send("GetMoney",
                  NetMsgManager::GetStandaMsg() + fmt::format(";Where:BattleRoll;Count:{}", table->mScore));

  MainUIHub* ui = MainUIHub::Current();
  GamingPanel* hud = ui ? ui->mGamingPanel.Get() : nullptr;
  GamingPanelResultScore* counter = hud ? hud->mGamingPanelResultScore.Get() : nullptr;
  if (mNumber > 1 && counter) {
    counter->mScalerRoller = this;
    counter->ShowMultiplied("X2", mStartRollMoney);
    if (eng::Animator* a = counter->mAnimator.Get()) {
      a->SetEnabled(true);
      a->SetTrigger(fmt::format("X{}", mNumber));
    }
  }
  // The roll's own end: the counter's animation ends it sooner, but a hidden counter never plays,
  // and the Next button must come all the same.
  eng::Tweens::DelayedCall(1.0f, [this] { ShowFinish(); }).SetTarget(this);
}

void ScalerRoller::ShowFinish() {
  if (mPhase != Phase::Paid) return;
  mPhase = Phase::Finished;
  // The roller object goes; the panel's own object keeps the delayed call alive.
  eng::GameObject* panel = nullptr;
  if (BattleWinPanel* win = mBattleWinPanel.Get()) panel = win->gameObject();
  if (BattleLosePanel* lose = mBattleLosePanel.Get()) panel = lose->gameObject();
  gameObject()->SetActive(false);
  eng::Ref<ScalerRoller> self(this);
  eng::Tweens::DelayedCall(0.3f, [self] {
    if (ScalerRoller* r = self.Get()) r->TellPanel();
  }).SetTarget(panel);
}

void ScalerRoller::TellPanel() {
  if (BattleWinPanel* win = mBattleWinPanel.Get()) win->RollFinish();
  if (BattleLosePanel* lose = mBattleLosePanel.Get()) lose->RollFinish();
}

}  // namespace gs
