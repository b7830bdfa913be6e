/*
 * Spins a three-face wheel over the battle score, pays the multiplied sum and tells the result
 * panel when it is over. StartRoll fixes the number before the wheel turns, so the spin is only
 * for show. The animator events then call SetRollNumber, which stops the wheel, and RollFinish,
 * which pays; ShowFinish and TellPanel close the roll. mPhase admits each step once per roll, so
 * repeated or late events do nothing. The score in BattleTable is the shared value: it holds the
 * base sum until RollFinish replaces it with the product.
 */
#include "game/rewards/ScalerRoller.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

// Faces count from 1 and images from 0: face 2 lights image 1, captioned "x2", and the marker
// moves onto it. A face outside 1 to 3 changes nothing, so mLitFace stays valid for the next step
// of the spin.
void ScalerRoller::Light(int face) {
  if (face < 1 || face > 3) return;
  mLitFace = face;
  for (size_t i = 0; i < mImageList.size(); ++i) {
    eng::Image* img = mImageList[i].Get();
    if (!img) continue;
    const bool lit = static_cast<int>(i) == face - 1;
    if (i < mNumberSprite.size()) img->SetPicture(mNumberSprite[i]);
    img->SetColor(lit ? mLitColor : mDimColor);
    img->transform()->SetLocalScale(eng::Vec3(lit ? 1.12f : 1.0f));
    if (eng::Text* caption = img->GetComponentInChildren<eng::Text>(true))
      caption->SetText(fmt::format("x{}", i + 1));
    if (lit)
      if (eng::RectTransform* marker = mMarker.Get())
        if (eng::RectTransform* rt = img->rectTransform())
          marker->SetAnchoredPosition(rt->anchoredPosition());
  }
}

void ScalerRoller::Update() {
  if (mPhase != Phase::Rolling) return;
  // Unscaled time keeps the wheel turning while game time is slowed or stopped.
  mSpin += eng::Time::unscaledDeltaTime();
  // A long frame passes several faces at once, and the time left over counts towards the next one.
  while (mSpin >= kFaceStep) {
    mSpin -= kFaceStep;
    // Goes round 1, 2, 3, 1: from face 3 the remainder is 0, which gives face 1 again.
    Light(mLitFace % 3 + 1);
  }
}

void ScalerRoller::ShowScore() {
  // Back to Idle, so events left over from an unfinished roll neither stop the wheel nor pay.
  mPhase = Phase::Idle;
  const int score = BattleTable::mInstance ? BattleTable::mInstance->mScore : 0;
  if (eng::Text* reward = mRewardText.Get()) reward->SetText(fmt::format("+{}", score));
  if (eng::Text* paid = mPaidText.Get()) paid->gameObject()->SetActive(false);
}

void ScalerRoller::StartRoll() {
  gameObject()->SetActive(true);
  mPhase = Phase::Rolling;
  if (eng::Animator* a = mAnimator.Get()) {
    a->SetEnabled(true);
    a->SetTrigger("Roll");
  }
  if (AudioManager* m = AudioManager::mInstance) AudioManager::PlayUi(m->mRollClip);
  // The wheel starts on a face of its own; the second draw keeps the game's random sequence.
  const int start = eng::Random::Range(1, 4);
  (void)eng::Random::Range(1, 4);
  mSpin = 0;
  Light(start);
  // Kept apart because RollFinish overwrites the score, while the "base x number" text and the
  // counter still need the sum before it.
  mStartRollMoney = BattleTable::mInstance ? BattleTable::mInstance->mScore : 0;
  if (eng::Text* reward = mRewardText.Get()) reward->SetText(fmt::format("+{}", mStartRollMoney));
  if (eng::Text* paid = mPaidText.Get()) paid->gameObject()->SetActive(false);
  // Drawn here, not when the wheel stops; without a config the roll pays the plain score.
  mNumber = ConfigManager::mInstance ? ConfigManager::mInstance->GetRollerNumber() : 1;
}

void ScalerRoller::SetRollNumber() {
  if (mPhase != Phase::Rolling) return;
  mPhase = Phase::Stopped;
  Light(mNumber);
}

void ScalerRoller::RollFinish() {
  // Accepts a wheel that is still rolling, so the payment doesn't depend on the stop event having
  // come. Lighting the number again below covers that case.
  if (mPhase != Phase::Rolling && mPhase != Phase::Stopped) return;
  Light(mNumber);
  // Moved on before the coins are added: a second finish event fails the test above and can't pay
  // twice.
  mPhase = Phase::Paid;
  BattleTable* table = BattleTable::mInstance;
  if (!table) return;
  // A score of 120 with number 3 becomes 360: 360 coins are added, the reward reads "+360" and the
  // line under it "120 x3". The score itself changes, so later readers of the table see the
  // product.
  table->mScore *= mNumber;
  account::AddCoins(table->mScore);
  account::Save();
  if (eng::Text* reward = mRewardText.Get()) reward->SetText(fmt::format("+{}", table->mScore));
  if (eng::Text* paid = mPaidText.Get()) {
    paid->SetText(fmt::format("{} x{}", mStartRollMoney, mNumber));
    paid->gameObject()->SetActive(true);
  }
  SendCoins();
  if (AudioManager* m = AudioManager::mInstance) AudioManager::PlayUi(m->mCoinClip);
  telemetry::Send("GetMoney",
                  NetMsgManager::GetStandaMsg() + fmt::format(";Where:BattleRoll;Count:{}", table->mScore));

  MainUIHub* ui = MainUIHub::Current();
  GamingPanel* hud = ui ? ui->mGamingPanel.Get() : nullptr;
  GamingPanelResultScore* counter = hud ? hud->mGamingPanelResultScore.Get() : nullptr;
  if (mNumber > 1 && counter) {
    // Gives the counter its way back to this wheel, so that it can report the end of its
    // animation.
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

// A handful of coins leave the "+N" one after another and land on the score counter.
void ScalerRoller::SendCoins() {
  MainUIHub* ui = MainUIHub::Current();
  GamingPanel* hud = ui ? ui->mGamingPanel.Get() : nullptr;
  eng::Transform* counter = hud ? hud->mMoneyTextTran.Get() : nullptr;
  eng::Text* reward = mRewardText.Get();
  // With the counter hidden there is nowhere to land, so no coins fly; the payment has already
  // been made and doesn't depend on them.
  if (!counter || !reward || !counter->gameObject()->activeInHierarchy()) return;
  const eng::Vec3 from = reward->transform()->position();
  const eng::Vec3 to = counter->position();
  float delay = 0;
  for (const auto& ref : mFlyingCoins) {
    eng::RectTransform* coin = ref.Get();
    if (!coin) continue;
    eng::GameObject* go = coin->gameObject();
    go->SetActive(true);
    coin->transform()->SetPosition(from);
    // The coin may be gone by the time the flight ends, so the callback holds a Ref and tests it.
    eng::Ref<eng::GameObject> keep(go);
    eng::Tweens::Move(coin->transform(), to, 0.55f)
        .SetDelay(delay)
        .SetEase(eng::Ease::InQuad)
        .SetUpdate(true)
        .OnComplete([keep] {
          if (eng::GameObject* g = keep.Get()) g->SetActive(false);
        });
    // Starts are 0.06 s apart: the third coin leaves at 0.12 s and, with 0.55 s of flight, lands
    // at 0.67 s.
    delay += 0.06f;
  }
}

void ScalerRoller::ShowFinish() {
  // Both the counter's animation and the delayed call in RollFinish can lead here. The first one
  // moves the phase on and the other returns, so the panel is told once per roll.
  if (mPhase != Phase::Paid) return;
  mPhase = Phase::Finished;
  // The wheel stays up, stopped on the paid face, under the next button and the video offer.
  eng::GameObject* panel = nullptr;
  if (BattleWinPanel* win = mBattleWinPanel.Get()) panel = win->gameObject();
  if (BattleLosePanel* lose = mBattleLosePanel.Get()) panel = lose->gameObject();
  Light(mNumber);
  eng::Ref<ScalerRoller> self(this);
  eng::Tweens::DelayedCall(0.3f, [self] {
    if (ScalerRoller* r = self.Get()) r->TellPanel();
  }).SetTarget(panel);
}

// Display only: no coins are added and the score is shown as it stands, so the caller must have
// applied `factor` already. With a base of 120, number 3 and factor 2, a score of 720 gives "+720"
// and "120 x3 x2".
void ScalerRoller::ShowVideoPay(int factor) {
  const BattleTable* table = BattleTable::mInstance;
  if (!table) return;
  if (eng::Text* reward = mRewardText.Get()) reward->SetText(fmt::format("+{}", table->mScore));
  if (eng::Text* paid = mPaidText.Get()) {
    paid->SetText(fmt::format("{} x{} x{}", mStartRollMoney, mNumber, factor));
    paid->gameObject()->SetActive(true);
  }
  SendCoins();
}

// Either panel may be unset, and whichever is set hears that the roll has ended.
void ScalerRoller::TellPanel() {
  if (BattleWinPanel* win = mBattleWinPanel.Get()) win->RollFinish();
  if (BattleLosePanel* lose = mBattleLosePanel.Get()) lose->RollFinish();
}

}  // namespace gs
