/*
 * Stops every tween, drops unused assets, then runs a routine that loads the main UI scene in
 * single mode and checks once a frame until the load is done.
 */
#include "game/flow/ReloadTheGame.h"

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/flow/SceneNames.h"

namespace gs {

void ReloadTheGame::Start() {
  eng::Tweens::KillAll();
  eng::Resources::UnloadUnusedAssets();
  StartRoutine(ReloadTheGameExe());
}

eng::Routine ReloadTheGame::ReloadTheGameExe() {
  auto load = eng::SceneManager::LoadSceneAsync(scenes::kMainUI, eng::LoadSceneMode::Single);
  while (!load->isDone()) co_await eng::NextFrame();
  // The unload is requested only if the reload scene can still be found by name.
  if (eng::SceneManager::GetSceneByName(scenes::kReloadTheGame))
    eng::SceneManager::UnloadSceneAsync(scenes::kReloadTheGame);
}

}  // namespace gs
