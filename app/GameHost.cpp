#include "app/GameHost.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Backends.h"
#include "content/prefabs/ContentCheck.h"
#include "content/prefabs/RegisterContent.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "engine/core/settings/Settings.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Entropy.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountConfig.h"
#include "game/core/DataManager.h"
#include "game/core/DeveloperMode.h"
#include "game/core/SaveFormat.h"
#include "game/flow/SceneNames.h"

namespace gs::app {

namespace {

// The developer's save values, written through the game's own account code.
void WriteDevSave(eng::Engine& engine, const std::vector<std::string>& values) {
  eng::GameObject* holder = eng::GameObject::Create("DevSave");
  holder->AddComponent<DataManager>();
  AccountConfig::CreateAccount();
  for (const std::string& kv : values) {
    const size_t eq = kv.find('=');
    if (eq == std::string::npos || eq == 0 || kv.rfind("Account.", 0) != 0)
      throw std::runtime_error("--save wants Account.Key=value, not '" + kv + "'");
    account::Set(kv.substr(0, eq), kv.substr(eq + 1));
  }
  account::Save();
  eng::Destroy(holder);
  engine.RunFrames(1);
}

}  // namespace

void InstallCoreServices(eng::Engine& engine) {
  eng::InputSystem::Install(engine);
  eng::UiSystem::Install(engine);
  eng::PhysicsWorld::Install(engine);
  eng::TweenSystem::Install(engine);
  eng::AnimatorSystem::Install(engine);
  eng::net::HttpClient::Install(engine);
  eng::AdNetwork::Install(engine, eng::AdNetworkConfig::FromSettings(engine.config().seed));
}

int RunGame(const GameOptions& requested) {
  GameOptions options = requested;
  eng::Log::SetForceEnabled(options.verbose);
  // The game plays with its log off (start-up switched it off only after its first lines);
  // --verbose keeps it on, and what the player's data depends on is reported all the same.
  eng::Log::SetEnabled(false);
  // Settings problems are reported at once; without a usable save key nothing could be saved, so
  // the game does not start rather than let the player play for nothing.
  eng::Settings::Load();
  for (const std::string& error : eng::Settings::LoadErrors())
    std::fprintf(stderr, "gearstrike: settings: %s\n", error.c_str());
  if (!SaveFormat::MakeKey(eng::Settings::GetString("saveKey", ""))) {
    std::fprintf(stderr,
                 "gearstrike: the saveKey setting is missing or not eight characters; the game does not "
                 "start, so no progress is lost\n");
    return 1;
  }
  HostDisplay display = OpenDisplay(options);  // no window: the headless demo
  if (!options.dataDir.empty()) eng::StoragePaths::SetDataDirOverride(options.dataDir);
  const ScratchDataDir bot_account(options.autoplay > 0 && options.dataDir.empty());
  developer::SetForced(options.dev);

  eng::EngineConfig cfg;
  cfg.headless = options.headless || options.autoplay > 0 || options.frames > 0;
  // Without --seed every run draws its own game; autoplay reports the seed so a run can be repeated.
  if (!options.seed) options.seed = eng::Entropy::Seed();
  cfg.seed = *options.seed;
  eng::Engine engine(cfg);
  InstallCoreServices(engine);
  InstallRenderAndAudio(engine, options, display);
  eng::Time::SetTimeScale(options.speed);

  try {
    // Broken content stops the game here, before anything plays or touches the save.
    if (const std::string error = content::ContentError(); !error.empty())
      throw std::runtime_error("cannot use the content: " + error);
    content::RegisterAll();
    if (!options.saveValues.empty()) {
      if (!options.dev) throw std::runtime_error("--save is a developer tool: add --dev");
      WriteDevSave(engine, options.saveValues);
    }
    if (options.autoplay > 0)
      return PlayAutoplay(options, [](const std::string& path) {
        eng::RenderSystem* render = eng::RenderSystem::Instance();
        return render && render->Screenshot(path);
      });
    eng::SceneManager::LoadScene(scenes::kStartUp);
    if (options.frames > 0) {
      engine.RunFrames(options.frames);
      if (!WriteFinalScreenshot(options)) return 1;
    } else {
      while (!engine.quitRequested()) engine.Tick();
    }
  } catch (const std::exception& e) {
    // Bad shipped data (a missing or broken table or layout) ends the run with a clear message.
    std::fprintf(stderr, "gearstrike: %s\n", e.what());
    return 1;
  }
  return engine.exitCode();
}

}  // namespace gs::app
