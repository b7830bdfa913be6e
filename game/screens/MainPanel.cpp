/*
 * Keeps the screen between battles in step with the account and the battle table, and hands over
 * to the fight. UpdatePanelInfo is the central refresh that other screens call after coins or the
 * board change; it passes on to the shop items, the stage map and the chapter area. OnClickStart
 * hides this panel and the grid, brings up the battle display, starts the fight and sets its time
 * scale, which the next refresh returns to 1. Update only times the repeated animation of the
 * six-star button.
 */
#include "game/screens/MainPanel.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/presentation/CameraManager.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/GamingPanelResultScore.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/LevelUpSix.h"
#include "game/rewards/MainUIHub.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/rewards/WinRewards.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/CoursePanel.h"
#include "game/screens/GridFunctionItem.h"
#include "game/screens/MainPanelVideoArea.h"
#include "game/screens/MainPanelVideoItem.h"
#include "game/screens/MainUIChapterArea.h"
#include "game/screens/RecycleCardItem.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/StageInfoPanel.h"
#include "game/services/NetMsgManager.h"

namespace gs {

namespace {
void SetShown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
const char* Flag(bool b) { return b ? "True" : "False"; }
// Without a battle table the panel behaves as on level 1.
int BattleLevel() { return BattleTable::mInstance ? BattleTable::mInstance->mLevel : 1; }
}  // namespace

std::string MainPanel::LevelCaption(int level) { return BattleTable::LevelCaption(level); }

namespace {
// Asks for the whole hierarchy, so a panel that is active itself but sits under a hidden parent
// does not count.
bool Showing(const eng::Component* panel) { return panel && panel->gameObject()->activeInHierarchy(); }
}  // namespace

// The grid ignores the pointer while a panel that owns the touches is up, and without the
// six-star panel at all.
bool MainPanel::TouchesTakenByAPanel() {
  const MainUIHub* ui = MainUIHub::Current();
  if (!ui) return false;
  const LevelUpSix* six = ui->mLevelUpSix.Get();
  if (!six || Showing(six)) return true;
  // An open shop takes the touches only while its free video button is visible; otherwise the shop
  // alone does not block the grid.
  if (const ShopPanel* shop = ui->mShopPanel.Get(); Showing(shop))
    if (const eng::Button* free = shop->mFreeVideoPackButton.Get();
        free && free->gameObject()->activeInHierarchy())
      return true;
  return Showing(ui->mCoursePanel.Get()) || Showing(ui->mUnlockTeamPanel.Get()) ||
         Showing(ui->mGetTeamPanel.Get());
}

// Switches one sign on and leaves the other as it is, so going from one to the other needs
// HideRecycle in between.
void MainPanel::ShowTrash(bool can_recycle) { SetShown(can_recycle ? mTrash_Can : mTrash_Not, true); }

void MainPanel::ShowRecycleCard(int team_id) {
  if (RecycleCardItem* card = mRecycleCardItem.Get()) card->ShowCard(team_id);
}

void MainPanel::HideRecycle() {
  SetShown(mTrash_Can, false);
  SetShown(mTrash_Not, false);
  if (RecycleCardItem* card = mRecycleCardItem.Get()) card->HideCard();
}

void MainPanel::Start() {
  UpdatePanelInfo();
  // A missing count reads as 1, so the first start stores 2.
  account::SetInt(key::kLaunchCount, account::GetInt(key::kLaunchCount, 1) + 1);
  account::Save();
}

void MainPanel::UpdatePanelInfo() {
  // Each item works out its own price and offer here, and may set mIsFreeShow on this panel while
  // doing so.
  for (const eng::Ref<MainPanelVideoItem>& item : mMainPanelVideoItemList)
    if (MainPanelVideoItem* i = item.Get()) i->UpdateItemInfo();
  if (eng::Text* t = mMoneyText.Get()) t->SetText(account::GetString(key::kMoney, "0"));
  const int level = BattleLevel();
  if (eng::Text* t = mLevelText.Get()) {
    t->SetText(LevelCaption(level));
    t->gameObject()->SetActive(true);
  }
  SetShown(mDrawCard, level > 80);
  SetShown(mDrawIcon, level > 80);
  SetShown(mDrawIconNoProgress, level <= 80);
  if (MainUIHub* ui = MainUIHub::Current())
    if (StageInfoPanel* map = ui->mStageInfoPanel.Get()) map->UpdatePanelInfo();
  if (MainUIChapterArea* area = mMainUIChapterArea.Get()) area->UpdateInfo();
  // The stored level decides here, not the battle table's level used above. With an unlock level
  // of 80, level 79 hides the button and 80 shows it.
  const int unlock6 = BattleTable::mInstance ? BattleTable::mInstance->mUnlock6Level : 80;
  if (account::GetInt(key::kLevel, 1) < unlock6) {
    SetShown(mUnLockSixBtn, false);
  } else {
    // The animation is triggered on every refresh at this level, not just when the button first
    // appears.
    SetShown(mUnLockSixBtn, true);
    if (eng::Animator* a = mLevelUpSixAni.Get()) a->SetTrigger("Show");
  }
  // Ends the faster clock of the last battle. Any refresh does this, so one made during a fight
  // would drop it to normal speed.
  eng::Time::SetTimeScale(1);
}

void MainPanel::Update() {
  eng::GameObject* six = mUnLockSixBtn.Get();
  if (!six || !six->activeSelf()) return;
  // The countdown runs only while the button is active; while it is hidden the remaining time is
  // kept.
  mSixBtnTime -= eng::Time::deltaTime();
  if (mSixBtnTime > 0) return;
  // Set again before the search, so a board without a fitting team is looked at once in five
  // seconds, not every frame.
  mSixBtnTime = 5;
  const RobotTeamManager* teams = RobotTeamManager::mInstance;
  if (!teams) return;
  for (const eng::Ref<RobotTeam>& ref : teams->mTeamInBattleList) {
    const RobotTeam* team = ref.Get();
    if (!team) continue;
    // Team 105 sets off the animation at any level, 205 only from battle level 200: at 199 a board
    // with just 205 stays quiet. The first match ends the search, so several such teams still give
    // one trigger.
    if (team->mTeamID == 105 || (BattleLevel() >= 200 && team->mTeamID == 205)) {
      if (eng::Animator* a = mLevelUpSixAni.Get()) a->SetTrigger("Show");
      return;
    }
  }
}

void MainPanel::OnClickStart() {
  // A tap while the panel is going away, or before the battle stage is there, does nothing.
  BattleManager* battle = BattleManager::mInstance;
  MainUIHub* ui = MainUIHub::Current();
  if (!gameObject()->activeInHierarchy() || !battle || !ui || battle->mIsBattleStart ||
      ui->IsNextBattleRunning())
    return;
  if (const RobotTeamManager* teams = RobotTeamManager::mInstance)
    for (const eng::Ref<RobotTeam>& ref : teams->mTeamInBattleList)
      if (RobotTeam* team = ref.Get())
        if (eng::Animator* a = team->mAnimator.Get()) a->SetTrigger("Idle");

  // From here on the activeInHierarchy check above turns away a second tap.
  gameObject()->SetActive(false);
  if (GamingPanel* hud = ui->mGamingPanel.Get()) {
    hud->gameObject()->SetActive(true);
    if (eng::GameObject* back = hud->mBackButton.Get()) back->SetActive(true);
    if (GamingPanelResultScore* counter = hud->mGamingPanelResultScore.Get())
      if (eng::Animator* a = counter->mAnimator.Get()) {
        a->SetEnabled(true);
        a->SetTrigger("Reset");
      }
    hud->UpdateInfo();
    hud->UpdateBossHp();
  }
  battle->StartBattle();
  if (CameraManager* camera = CameraManager::mInstance) camera->HoldReadyView();
  if (RobotGridManager* grid = RobotGridManager::mInstance) grid->gameObject()->SetActive(false);
  ui->SetTargetFrameRate(MainUIHub::FrameRateType::game);
  // Opens a new round of video offers: the shop items compare this count with their limits, and it
  // grows with each rewarded video.
  mMainPanelItemVideoCount = 0;
  // The toggle's state reaches the clock here: 1.6 when it is on, 1 when it is off.
  eng::Time::SetTimeScale(mIs2XSpeed ? kDoubleSpeed : 1.0f);
  // Read after StartBattle, so the report carries the result as that call leaves it.
  const ArrowResult arrow =
      BattleTable::mInstance ? BattleTable::mInstance->mArrowResult : ArrowResult::ooops;
  telemetry::Send("FIGHT", NetMsgManager::GetStandaMsg() + ";result:" + ArrowResultName(arrow) +
                               ";FreeShow:" + Flag(mIsFreeShow) + ";PerfectShow:" + Flag(mIsPerfectShow) +
                               ";SpeedX2Show:" + Flag(mIsSpeedX2Show));
  // Cleared once reported, so the next report tells only of offers shown after this start.
  mIsFreeShow = mIsPerfectShow = mIsSpeedX2Show = false;
}

void MainPanel::OnClickSetting() {
  if (MainUIHub* ui = MainUIHub::Current())
    if (SettingPanel* p = ui->mSettingPanel.Get()) p->ShowPanel();
}

void MainPanel::OnClickShop() {
  if (MainUIHub* ui = MainUIHub::Current())
    if (ShopPanel* p = ui->mShopPanel.Get()) p->ShowPanel();
}

void MainPanel::OpenLevelUpSixPanel() {
  MainUIHub* ui = MainUIHub::Current();
  LevelUpSix* six = ui ? ui->mLevelUpSix.Get() : nullptr;
  if (!six) return;
  // Cleared before the panel opens, so this opening does not inherit the value left by an earlier
  // one.
  six->mIsHasVideo = false;
  six->ShowPanel();
  six->UpdateUI();
}

void MainPanel::PrefectBtn() {
  if (MainPanelVideoArea* area = mMainPanelVideoArea.Get()) area->OnClickPerfect();
}

// The flag is the state and the face follows it: two faces sharing one picture still switch.
void MainPanel::SwitchSpeed() {
  // Changes only the flag and the button's face. The time scale stays as it is until OnClickStart
  // reads the flag.
  mIs2XSpeed = !mIs2XSpeed;
  ShowSpeedState();
}

void MainPanel::ShowSpeedState() {
  if (eng::Image* face = m2XSpeedImage.Get()) {
    face->SetPicture(mIs2XSpeed ? m2XSpeed_Sprite : m1XSpeed_Sprite);
    face->SetColor(mIs2XSpeed ? mSpeedOnColor : mSpeedOffColor);
  }
  if (eng::Text* label = m2XSpeedText.Get()) label->SetText(mIs2XSpeed ? "x2" : "x1");
}

bool MainPanel::CheckReleaseOnUI(RobotTeam* team, const eng::Vec3& screen_position) {
  // Every item is asked, even after one took the team.
  bool taken = false;
  // The call has to stand left of the ||: with taken first, a true value would skip the remaining
  // items.
  for (const eng::Ref<GridFunctionItem>& ref : mGridFunctionItem)
    if (GridFunctionItem* item = ref.Get()) taken = item->CheckReleaseOnUI(team, screen_position) || taken;
  return taken;
}

}  // namespace gs
