/*
 * Hands the game over from the loading scene to the main screen. Start moves the bar towards 99%,
 * applies the sound and vibration settings, then begins an additive load of the main screen
 * without waiting for it. The loaders work in Awake, adding managers to their own object when none
 * is registered yet.
 */
#include "game/flow/LoadGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/io/Prefs.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibrateManager.h"
#include "game/core/AccountConfig.h"
#include "game/core/ConfigManager.h"
#include "game/core/DataManager.h"
#include "game/flow/LoadingPanel.h"
#include "game/flow/SceneNames.h"

namespace gs {

LoadGame* LoadGame::mInstance = nullptr;
LoadGame::LoadGame() { mInstance = this; }
LoadGame::~LoadGame() {
  // A newer instance may already have taken the pointer, so only the current holder clears it.
  if (mInstance == this) mInstance = nullptr;
}

LoadGameManager* LoadGameManager::mInstance = nullptr;
LoadGameManager::LoadGameManager() { mInstance = this; }
LoadGameManager::~LoadGameManager() {
  if (mInstance == this) mInstance = nullptr;
}

void LoadGame::Start() {
  LoadingPanel* panel = LoadingPanel::mInstance;
  if (panel) {
    if (auto* root = panel->mProgressRoot.Get()) root->SetActive(true);
    // Set before UpdateProgress, which divides by it: from 0 to 0.99 at speed 10 the bar takes
    // 0.099 s.
    panel->mSpeed = mSpeed;
    panel->UpdateProgress(0.99f, "load_main_ui");
  }
  if (AudioManager* audio = AudioManager::mInstance) audio->UpdateAudioSetting();
  if (VibrateManager* vibrate = VibrateManager::mInstance) vibrate->UpdateVibrateSetting();
  eng::SceneManager::LoadSceneAsync(scenes::kMainUIPath, eng::LoadSceneMode::Additive);
  // While StartUp is missing or 0, an opaque black cover stands in for the bar.
  if (eng::Prefs::GetInt("StartUp", 0) == 0 && panel) {
    if (auto* root = panel->mProgressRoot.Get()) root->SetActive(false);
    if (auto* black = panel->mBlackPanel.Get()) {
      black->gameObject()->SetActive(true);
      black->SetColor(eng::Color(0, 0, 0, 1));
    }
  }
}

void DataManagerLoader::Awake() {
  if (!DataManager::mInstance) {
    gameObject()->AddComponent<DataManager>();
    eng::DontDestroyOnLoad(gameObject());
  } else {
    // A second loader removes its whole object and leaves the first store in place.
    eng::Destroy(gameObject());
  }
}

void ConfigManagerLoader::Awake() {
  if (ConfigManager::mInstance) return;
  gameObject()->AddComponent<DataManager>();
  gameObject()->AddComponent<ConfigManager>();
  auto* account = gameObject()->AddComponent<AccountConfig>();
  account->OnLoadedConverter();
}

}  // namespace gs
