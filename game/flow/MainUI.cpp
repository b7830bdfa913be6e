#include "game/flow/MainUI.h"

#include <exception>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/log/Log.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/flow/LoadingPanel.h"
#include "game/flow/SceneNames.h"

namespace gs {

MainUI* MainUI::mInstance = nullptr;
MainUI::MainUI() { mInstance = this; }
MainUI::~MainUI() {
  if (mInstance == this) mInstance = nullptr;
}

void MainUI::SetTargetFrameRate(FrameRateType) {
  eng::Time::SetVSync(false);
  eng::Time::SetTargetFrameRate(30);
}

void MainUI::Start() {
  SetTargetFrameRate(FrameRateType::main_ui);
  if (ConfigManager::mInstance) ConfigManager::mInstance->CheckChapterData();
  StartRoutine(LoadMainUIFinish());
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
  if (auto* cam = mMainUICamera.Get()) cam->SetActive(false);
  co_await eng::EndOfFrame();

  eng::SceneManager::SetActiveScene(eng::SceneManager::GetSceneByName(scenes::kStageBattle));
  if (BattleTable::mInstance) BattleTable::mInstance->PrepaireBattle();
  if (ConfigManager::mInstance) ConfigManager::mInstance->UpdateCurrentBossStageInfo();
  if (BattleTable::mInstance) BattleTable::mInstance->PrepaireBattle();
  co_await eng::EndOfFrame();

  co_await eng::EndOfFrame();

  if (LoadingPanel* panel = LoadingPanel::mInstance) panel->gameObject()->SetActive(false);
  mStartUpFinished = true;
}

}  // namespace gs
