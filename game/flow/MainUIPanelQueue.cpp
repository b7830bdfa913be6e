// One panel at a time: the checks of the main screen and the end of a battle ask for panels
// through a queue, and the back key closes whichever panel is on top.
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/MainUI.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinBossPanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/LevelUpSix.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/screens/CoursePanel.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/RateGamePanel.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/WeekPanel.h"

namespace gs {

namespace {

template <class T>
bool Up(const eng::Ref<T>& panel) {
  const T* p = panel.Get();
  return p && p->gameObject()->activeInHierarchy();
}

// Presses the button as a tap would: only while it is shown and can be pressed.
bool Press(eng::Button* button) {
  if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
  button->onClick().Invoke();
  return true;
}
bool Press(eng::GameObject* button_object) {
  return button_object && Press(button_object->GetComponent<eng::Button>());
}

}  // namespace

bool MainUI::PanelIsUp() const {
  return Up(mBattleWinPanel) || Up(mBattleLosePanel) || Up(mBattleWinBossPanel) || Up(mGetTeamPanel) ||
         Up(mDailyPanel) || Up(mWeekPanel) || Up(mUnlockTeamPanel) || Up(mCoursePanel) ||
         Up(mRateGamePanel) || Up(mLevelUpSix) || Up(mSettingPanel) || Up(mShopPanel);
}

void MainUI::OpenWhenClear(std::function<void()> open) {
  if (!open) return;
  if (mPendingPanels.empty() && !PanelIsUp() && !IsNextBattleRunning()) {
    open();
    return;
  }
  mPendingPanels.push_back(std::move(open));
}

void MainUI::Update() {
  DeveloperClockKeys();
  if (mPendingPanels.empty() || PanelIsUp() || IsNextBattleRunning()) return;
  auto open = std::move(mPendingPanels.front());
  mPendingPanels.pop_front();
  open();
}

bool MainUI::BackKey() {
  // Behind the fade nothing can be closed, and the game stays in front.
  if (IsNextBattleRunning()) return true;
  // Topmost first, in the order the panels are drawn. A panel whose button cannot be pressed yet
  // (a roller still turning) keeps the key all the same: the game never steps aside under it.
  if (Up(mShopPanel)) return Press(mShopPanel->mBackButton.Get()) || true;
  if (Up(mSettingPanel)) return Press(mSettingPanel->mBackButton.Get()) || true;
  if (Up(mRateGamePanel)) return Press(mRateGamePanel->mBackButton.Get()) || true;
  if (Up(mLevelUpSix)) return Press(mLevelUpSix->mCloseButton.Get()) || true;
  if (Up(mWeekPanel)) return Press(mWeekPanel->mClaimButton.Get()) || true;
  if (Up(mDailyPanel)) return Press(mDailyPanel->mClaimButton.Get()) || true;
  if (Up(mUnlockTeamPanel)) return Press(mUnlockTeamPanel->mBackButton.Get()) || true;
  // A card is claimed: back never throws a reward away.
  if (Up(mGetTeamPanel)) return Press(mGetTeamPanel->mClaimButton.Get()) || true;
  if (Up(mCoursePanel)) {
    if (!Press(mCoursePanel->mCloseButton.Get())) mCoursePanel->OnClickClose();
    return true;
  }
  if (Up(mBattleWinBossPanel)) return Press(mBattleWinBossPanel->mButtonNext.Get()) || true;
  if (Up(mBattleWinPanel)) return Press(mBattleWinPanel->mButtonNext.Get()) || true;
  if (Up(mBattleLosePanel)) return Press(mBattleLosePanel->mButtonNext.Get()) || true;
  if (Up(mGamingPanel)) return Press(mGamingPanel->mBackButton.Get()) || true;
  return false;
}

}  // namespace gs
