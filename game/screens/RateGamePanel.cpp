/*
 * Runs the rating prompt: IsDue tests the level and the account flag, Open shows the panel and
 * sets that flag, and a star tap paints the row, opens the store for a high rating and closes the
 * panel. The hide animation ends in OnHideFinish, which deactivates the object.
 */
#include "game/screens/RateGamePanel.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/settings/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/FlagText.h"
#include "game/screens/PanelShow.h"

namespace gs {

bool RateGamePanel::IsDue() const {
  return !account::Has(key::kRateGame) && BattleTable::mInstance && BattleTable::mInstance->mLevel == 8;
}

void RateGamePanel::ShowRateGame() {
  if (IsDue()) Open();
}

void RateGamePanel::Open() {
  if (account::Has(key::kRateGame)) return;
  panel_show::Show(this, mAnimator.Get(), [this] { OnHideFinish(); });
  // The flag is saved on showing, not on rating, so a player who closes the panel without an
  // answer is not asked again.
  account::Set(key::kRateGame, flag_text::kMarker);
  account::Save();
}

void RateGamePanel::OnClickStar(int star) {
  mStar = star;
  mStarFaces.assign(mStarList.size(), mStarEmpty.name);
  for (size_t i = 0; i < mStarList.size(); ++i) {
    // `star` counts from 1 while i counts from 0: a tap on star 4 lights indexes 0 to 3.
    const UiFace& face = static_cast<int>(i) < star ? mStarNormal : mStarEmpty;
    mStarFaces[i] = face.name;
    if (eng::Image* img = mStarList[i].Get()) img->SetColor(face.color);
  }
  if (star > 3) OnClickSubmit();
  OnClickBack();
}

void RateGamePanel::OnClickSubmit() {
  // The link is a setting; the opener takes only http(s) and market links.
  eng::UrlOpener::Open(eng::Settings::GetString(kStoreLinkSetting, ""));
  OnClickBack();
}

void RateGamePanel::OnClickBack() {
  panel_show::Hide(this, mAnimator.Get(), [this] { OnHideFinish(); });
}
void RateGamePanel::OnHideFinish() { gameObject()->SetActive(false); }
bool RateGamePanel::isShowing() const { return gameObject()->activeSelf(); }

const std::string& RateGamePanel::starFace(size_t index) const {
  // The function returns a reference, so the fallback for a bad index needs storage that outlives
  // the call.
  static const std::string none;
  return index < mStarFaces.size() ? mStarFaces[index] : none;
}

}  // namespace gs
