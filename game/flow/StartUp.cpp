/*
 * Logs the data path, sets the language, counts the launch and requests the loading scene.
 */
#include "game/flow/StartUp.h"

#include "engine/core/SceneManager.h"
#include "engine/core/io/Prefs.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Localization.h"
#include "game/flow/SceneNames.h"

namespace gs {

// Counts launches per local day: with today's date stored and a count of 3 it saves and returns 4,
// while on a new day it stores the date and starts again at 1.
int StartUp::CountLaunch() {
  const std::string stored = eng::Prefs::GetString("Today", "");
  const std::string today = eng::Clock::LocalDay();
  int count;
  if (today == stored) {
    count = eng::Prefs::GetInt("StartUp", 0) + 1;
  } else {
    eng::Prefs::SetString("Today", today);
    count = 1;
  }
  eng::Prefs::SetInt("StartUp", count);
  return count;
}

void StartUp::Start() {
  eng::Log::Info("path: {}", eng::StoragePaths::DataDir().string());
  eng::Localization::SetCurrentLanguage("English");
  CountLaunch();
  eng::SceneManager::LoadSceneAsync(scenes::kLoadGamePath, eng::LoadSceneMode::Single);
  // Logging goes off last, after the path line has been issued.
  eng::Log::SetEnabled(false);
}

}  // namespace gs
