/*
 * Runs the main screen from start-up to the end of each battle. Awake installs the event receivers
 * and the back key, and Start launches a routine that loads the battle stage, builds the first
 * battle and then runs the checks that may open panels. When a battle ends, BattleFinish picks the
 * result panel. Managers and panels are looked up at each use and skipped when absent, so the
 * screen also works with parts of it missing. mBossWinTeam links the steps: -1 means that no boss
 * reward is waiting.
 */
#include "game/flow/MainUI.h"

#include <exception>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/log/Log.h"
#include "game/battle/BattleBuilder.h"
#include "game/battle/BattleManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LoadingPanel.h"
#include "game/flow/SceneNames.h"
#include "game/presentation/BattleSceneController.h"
#include "game/presentation/EffectManager.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinBossPanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/PendingBossTeam.h"
#include "game/screens/MainPanel.h"
#include "game/screens/MainUIDirectionArrow.h"
#include "game/screens/RateGamePanel.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/StageInfoPanel.h"
#include "game/services/BackKey.h"
#include "game/services/NetMsgManager.h"

namespace gs {

MainUI* MainUI::mInstance = nullptr;
MainUI::MainUI() { mInstance = this; }
MainUI::~MainUI() {
  if (mInstance == this) mInstance = nullptr;
}

MainUIStartMark* MainUIStartMark::mInstance = nullptr;
MainUIStartMark::MainUIStartMark() { mInstance = this; }
MainUIStartMark::~MainUIStartMark() {
  if (mInstance == this) mInstance = nullptr;
}

void MainUI::Awake() {
  mBattleEvents = std::make_unique<GameBattleEvents>();
  mGridEvents = std::make_unique<GameGridEvents>();
  BattleEvents::Use(mBattleEvents.get());
  GridEvents::Use(mGridEvents.get());
  // The handler outlives no one by holding a Ref: once this object is gone it finds null and
  // returns false, leaving the key unhandled.
  eng::Ref<MainUI> self(this);
  mBackKeyToken = back_key::Use([self] {
    MainUI* ui = self.Get();
    return ui && ui->BackKey();
  });
}

void MainUI::OnDestroy() {
  // The receivers are freed together with this object, so the global pointers must let go of them
  // first. If another set has been put in use since, it stays.
  if (BattleEvents::Current() == mBattleEvents.get()) BattleEvents::Use(nullptr);
  if (GridEvents::Current() == mGridEvents.get()) GridEvents::Use(nullptr);
  back_key::Clear(mBackKeyToken);
}

void MainUI::SetMainPanelShown(bool shown) {
  if (MainPanel* main = mMainPanel.Get()) main->gameObject()->SetActive(shown);
}

void MainUI::UpdateMainPanelInfo() {
  if (MainPanel* main = mMainPanel.Get()) main->UpdatePanelInfo();
}

void MainUI::SetPerfectButtonShown(bool shown) {
  MainPanel* main = mMainPanel.Get();
  if (!main) return;
  // Hiding the button leaves mIsPerfectShow as it was; only showing it sets the flag.
  if (shown) main->mIsPerfectShow = true;
  if (eng::GameObject* perfect = main->mPrefectBtn.Get()) perfect->SetActive(shown);
}

// Asked as the victory card's roll ends: it opens once the victory card has gone.
void MainUI::ShowRateGame() {
  RateGamePanel* rate = mRateGamePanel.Get();
  // IsDue is asked now, not when the panel's turn comes. The queued call looks the panel up again,
  // since it may be gone by then.
  if (!rate || !rate->IsDue()) return;
  OpenWhenClear([ref = mRateGamePanel] {
    if (RateGamePanel* r = ref.Get()) r->Open();
  });
}

// The frame type is ignored: whichever is asked for, the target is 30 frames a second.
void MainUI::SetTargetFrameRate(FrameRateType) {
  eng::Time::SetVSync(false);
  eng::Time::SetTargetFrameRate(30);
}

void MainUI::Start() {
  SetTargetFrameRate(FrameRateType::main_ui);
  if (ConfigManager::mInstance) ConfigManager::mInstance->CheckChapterData();
  // The routine waits over several frames, so the message below goes out before the stage is ready
  // and before the start bonus is paid.
  StartRoutine(LoadMainUIFinish());
  telemetry::Send("MainUI", NetMsgManager::GetStandaMsg() + ";Money:" + account::GetString(key::kMoney, "0"));
}

void MainUI::WireBattleStage() { mBattleSceneController = BattleSceneController::Current(); }

// BattleBuilder.BuildBattle prepares the battle table itself; without a builder the table is
// still prepared so the level and chapter follow the save.
void MainUI::BuildTheBattle() {
  BattleManager* bm = BattleManager::mInstance;
  if (BattleBuilder* builder = bm ? bm->mBattleBuilder.Get() : nullptr) {
    builder->BuildBattle();
  } else if (BattleTable::mInstance) {
    BattleTable::mInstance->PrepaireBattle();
  }
}

eng::Routine MainUI::LoadMainUIFinish() {
  try {
    eng::SceneManager::UnloadSceneAsync(scenes::kLoadGame);
  } catch (const std::exception& e) {
    eng::Log::Info("Unload loadgame error : {}", e.what());
  }
  auto stage = eng::SceneManager::LoadSceneAsync(scenes::kStageBattle, eng::LoadSceneMode::Additive);
  co_await eng::EndOfFrame();

  while (!stage->isDone()) co_await eng::NextFrame();
  // The main screen's own camera stays on until the stage has finished loading.
  if (auto* cam = mMainUICamera.Get()) cam->SetActive(false);
  co_await eng::EndOfFrame();

  if (ShopPanel* shop = mShopPanel.Get()) shop->HidePanel();
  eng::SceneManager::SetActiveScene(eng::SceneManager::GetSceneByName(scenes::kStageBattle));
  // The controller can be looked up only now that the stage is loaded; UpdateScene below depends
  // on it.
  WireBattleStage();
  // BuildTheBattle prepares the table a second time, so PrepaireBattle has to bear being repeated.
  // This first call comes ahead of UpdateCurrentBossStageInfo.
  if (BattleTable::mInstance) BattleTable::mInstance->PrepaireBattle();
  if (ConfigManager::mInstance) ConfigManager::mInstance->UpdateCurrentBossStageInfo();
  BuildTheBattle();
  if (BattleSceneController* look = mBattleSceneController.Get()) look->UpdateScene();
  co_await eng::EndOfFrame();

  if (EffectManager* fx = EffectManager::mInstance) fx->CheckChapter();
  co_await eng::EndOfFrame();

  // A boss reward the last run showed but never put on the board.
  if (mBossWinTeam == -1)
    if (const auto pending = pending_boss_team::Get()) mBossWinTeam = *pending;
  // Must be read before CheckBossWinTeam, which sets mBossWinTeam back to -1. CheckDailyClaim's
  // own test would then see no reward, so this copy is what holds back the daily and weekly panels
  // below.
  const bool boss_team_at_start = mBossWinTeam != -1;
  CheckBossWinTeam();
  if (MainPanel* main = mMainPanel.Get())
    if (MainUIDirectionArrow* arrow = main->mMainUIDirectionArrow.Get()) arrow->gameObject()->SetActive(true);
  // The overlay stays hidden until NextBattle needs its black cover and switches it on again.
  if (LoadingPanel* panel = LoadingPanel::mInstance) panel->gameObject()->SetActive(false);
  CheckUpdateGameReward();
  telemetry::TryToSend();
  PayStartBonus(!boss_team_at_start);
  // After the start bonus: a new account has its first coins, so its first screen shows the tutorial.
  // The panels open one after another: the weekly team's card, the tutorial, the daily reward (which
  // waits while a boss reward's card is up).
  CheckCource();
  if (!boss_team_at_start) CheckDailyClaim();
  mStartUpFinished = true;
}

void MainUI::BattleFinish(bool is_enemy_all_death, bool) {
  // Only the enemy side decides: if both sides die together, the battle counts as won.
  if (!is_enemy_all_death) {
    if (BattleLosePanel* lose = mBattleLosePanel.Get()) lose->ShowUp();
    return;
  }
  const BattleTable* table = BattleTable::mInstance;
  const ConfigManager* cfg = ConfigManager::mInstance;
  // With mCurrentBossStage at 4, chapter level 5 at level 60 brings the boss panel, while level 49
  // or chapter level 6 brings the ordinary one. Without a table or configuration the ordinary one
  // is used too.
  const bool boss_from_50 =
      table && cfg && table->mChapterLevel == cfg->mCurrentBossStage + 1 && table->mLevel >= 50;
  if (boss_from_50) {
    if (BattleWinBossPanel* boss = mBattleWinBossPanel.Get()) boss->ShowUp();
  } else if (BattleWinPanel* win = mBattleWinPanel.Get()) {
    win->ShowUp();
  }
}

void MainUI::BuildBattleFinish() {
  if (MainPanel* main = mMainPanel.Get()) main->UpdatePanelInfo();
}

// RebuildBattle calls this first, so an advance is applied before a chosen chapter replaces it and
// before the next battle is built.
void MainUI::SwitchSection() {
  if (ConfigManager::mInstance) ConfigManager::mInstance->ApplyChapterAdvance();
}

void MainUI::PayStartBonus(bool offer_weekly_team) {
  // An early return skips the weekly team's check as well as the coins.
  if (MainUIStartMark::mInstance) return;
  eng::GameObject* mark = eng::GameObject::Create("StartBonusPaid");
  eng::DontDestroyOnLoad(mark);
  // The component's constructor sets mInstance, so from here on a further call stops at the test
  // above. Nothing of it goes into the save, so the next run of the game pays again.
  mark->AddComponent<MainUIStartMark>();

  account::AddCoins(10000);
  account::Save();
  telemetry::Send("GetMoney", NetMsgManager::GetStandaMsg() + ";Where:GetVIP;Count:10000");
  // Refreshed after the coins are added, so that the panel can show the new amount.
  if (MainPanel* main = mMainPanel.Get()) main->UpdatePanelInfo();
  // Not while a boss reward's card is up: both would use the one team card.
  if (offer_weekly_team) CheckVIPLevel6Bot();
}

}  // namespace gs
