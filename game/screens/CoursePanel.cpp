/*
 * Runs the tutorial on two flags. The page 1 button triggers the buy click of the main panel's
 * first shop item, hides page 1 and arms a delayed check; Update then waits until the new team
 * card is gone before it shows page 2. Both closing handlers store a marker and save at once, each
 * under its own key.
 */
#include "game/screens/CoursePanel.h"

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/FlagText.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/MainUIHub.h"
#include "game/screens/MainPanel.h"
#include "game/screens/MainPanelVideoItem.h"

namespace gs {

namespace {
void SetShown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

void CoursePanel::ShowPanel(bool first_page) {
  gameObject()->SetActive(true);
  SetShown(mCource1, first_page);
  SetShown(mCource2, !first_page);
  SetShown(mCource3, false);
}

void CoursePanel::HidePanel() { gameObject()->SetActive(false); }
bool CoursePanel::isShowing() const { return gameObject()->activeSelf(); }

void CoursePanel::OnClickHideCource1() {
  if (MainUIHub* ui = MainUIHub::Current())
    if (MainPanel* main = ui->mMainPanel.Get(); main && !main->mMainPanelVideoItemList.empty())
      if (MainPanelVideoItem* draw = main->mMainPanelVideoItemList.front().Get()) draw->OnClickBuyButton();
  SetShown(mCource1, false);
  mIsCource1Hide = true;
  // Update does nothing until this fires, so page 2 stays away for the first half second after the
  // tap.
  eng::Tweens::DelayedCall(0.5f, [this] { mIsCheckCourse2 = true; }).SetTarget(this);
}

void CoursePanel::Update() {
  if (!mIsCheckCourse2 || !mIsCource1Hide) return;
  MainUIHub* ui = MainUIHub::Current();
  GetTeamPanel* card = ui ? ui->mGetTeamPanel.Get() : nullptr;
  // A missing hub or card counts as closed, so the tutorial cannot wait forever.
  if (!card || !card->isShowing()) SetShown(mCource2, true);
}

void CoursePanel::OnClickClose() {
  HidePanel();
  account::Set(key::kCourceShow, flag_text::kMarker);
  account::Save();
}

void CoursePanel::OnClickCloseChapter() {
  HidePanel();
  account::Set(key::kChangeChapter, flag_text::kMarker);
  account::Save();
}

}  // namespace gs
