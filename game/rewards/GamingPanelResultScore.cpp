/*
 * Changes the texts of the result counter in time with its animation. ShowMultiplied() stores the
 * plain amount, the X2 and X3 events show it multiplied, and the finish event passes control to
 * the coin roller if one is set. It displays amounts but pays nothing.
 */
#include "game/rewards/GamingPanelResultScore.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/core/BattleTable.h"
#include "game/rewards/ScalerRoller.h"

namespace gs {

void GamingPanelResultScore::Awake() {
  if (eng::Animator* a = mAnimator.Get()) {
    a->RegisterEvent(
        "X2ShowUp", [this] { X2ShowUp(); }, this);
    a->RegisterEvent(
        "X3ShowUp", [this] { X3ShowUp(); }, this);
    a->RegisterEvent(
        "ShowFinish", [this] { ShowFinish(); }, this);
    a->RegisterEvent(
        "ResetShow", [this] { ResetShow(); }, this);
  }
}

void GamingPanelResultScore::ResetShow() {
  // Clears what an earlier result left behind, so a lose sum cannot turn up in a later win.
  mIsForLose = false;
  mMoney = 0;
  if (eng::Text* t = mSaclerText.Get()) t->SetText("");
  if (eng::Text* t = mMoneyText.Get())
    t->SetText(std::to_string(BattleTable::mInstance ? BattleTable::mInstance->mScore : 0));
}

void GamingPanelResultScore::ShowMultiplied(const std::string& scaler, int money) {
  // Kept unmultiplied: with 120, X2 shows 240 and X3 shows 360, not 720.
  mMoney = money;
  if (eng::Text* t = mSaclerText.Get()) t->SetText(scaler);
  if (eng::Text* t = mMoneyText.Get()) t->SetText(std::to_string(money));
}

void GamingPanelResultScore::X2ShowUp() {
  if (mIsForLose) {
    if (eng::Text* t = mSaclerText.Get()) t->SetText("+");
    if (eng::Text* t = mMoneyText.Get()) t->SetText(std::to_string(mMoneyForLose));
    // The flag serves one event; the next X2 doubles again.
    mIsForLose = false;
    return;
  }
  if (eng::Text* t = mSaclerText.Get()) t->SetText("X2");
  if (eng::Text* t = mMoneyText.Get()) t->SetText(std::to_string(mMoney * 2));
}

void GamingPanelResultScore::X3ShowUp() {
  if (eng::Text* t = mSaclerText.Get()) t->SetText("X3");
  if (eng::Text* t = mMoneyText.Get()) t->SetText(std::to_string(mMoney * 3));
}

void GamingPanelResultScore::ShowFinish() {
  // After a video payment the reference is empty and the animation simply ends.
  if (ScalerRoller* roller = mScalerRoller.Get()) roller->ShowFinish();
}

}  // namespace gs
