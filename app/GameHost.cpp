#include "app/GameHost.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Backends.h"
#include "app/ReplaySession.h"
#include "app/ScreenTour.h"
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
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountConfig.h"
#include "game/core/DataManager.h"
#include "game/core/DeveloperMode.h"
#include "game/core/GameInfo.h"
#include "game/core/SaveFormat.h"
#include "game/flow/SceneNames.h"

namespace gs::app {

namespace {

constexpr size_t kLogTailLines = 200;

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
  // A bug bundle carries the last lines whether or not the log is on.
  eng::Log::KeepTail(kLogTailLines);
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
  if (!options.replay.empty()) {
    if (!options.record.empty() || options.autoplay > 0 || options.frames > 0 ||
        !options.saveValues.empty()) {
      std::fprintf(stderr,
                   "gearstrike: --replay plays the recording alone (no --record, --autoplay, --frames "
                   "or --save)\n");
      return 2;
    }
    return RunReplay(options);
  }
  if (options.faultAt > 0 && !options.dev) {
    std::fprintf(stderr, "gearstrike: --fault-at is a developer tool: add --dev\n");
    return 2;
  }
  HostDisplay display = OpenDisplay(options);  // no window: the headless demo
  if (!options.dataDir.empty()) eng::StoragePaths::SetDataDirOverride(options.dataDir);
  // The bot and the tour start from a new account of their own unless told otherwise.
  const ScratchDataDir bot_account((options.autoplay > 0 || !options.tour.empty()) &&
                                   options.dataDir.empty());
  developer::SetForced(options.dev);

  eng::EngineConfig cfg;
  cfg.headless = options.headless || options.autoplay > 0 || options.frames > 0 || !options.tour.empty();
  // Without --seed every run draws its own game; autoplay reports the seed so a run can be repeated.
  if (!options.seed) options.seed = eng::Entropy::Seed();
  cfg.seed = *options.seed;

  try {
    // Broken content stops the game here, before anything plays or touches the save.
    if (const std::string error = content::ContentError(); !error.empty())
      throw std::runtime_error("cannot use the content: " + error);
    content::RegisterAll();
    if (!options.saveValues.empty()) {
      if (!options.dev) throw std::runtime_error("--save is a developer tool: add --dev");
      // In an engine of its own, so the run (and its recording) starts from frame one.
      eng::Engine scratch(cfg);
      WriteDevSave(scratch, options.saveValues);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gearstrike: %s\n", e.what());
    return 1;
  }

  eng::Engine engine(cfg);
  InstallCoreServices(engine);
  InstallRenderAndAudio(engine, options, display);
  eng::Time::SetTimeScale(options.speed);

  ReplayHeader header;
  header.game = GameVersion();
  header.seed = cfg.seed;
  header.step = cfg.virtualFrameStep;
  header.timeScale = options.speed;
  header.clock = RecordClockStart(options);
  header.width = eng::Screen::width();
  header.height = eng::Screen::height();
  header.window = !cfg.headless;
  header.autoplay = options.autoplay;
  header.dev = options.dev;
  header.faultAt = options.faultAt;
  header.settings = PlaySettings();
  std::string record_error;
  RunRecorder* recorder = RunRecorder::Install(engine, header, options.record, &record_error);
  if (!recorder) {
    std::fprintf(stderr, "gearstrike: %s\n", record_error.c_str());
    return 2;
  }

  try {
    AddFaultProbe(options.faultAt);
    const auto screenshot = [](const std::string& path) {
      eng::RenderSystem* render = eng::RenderSystem::Instance();
      return render && render->Screenshot(path);
    };
    if (!options.tour.empty()) {
      const int code = PlayScreenTour(options.tour, screenshot);
      recorder->Finish(code == 0 ? "tour finished" : "tour failed");
      return code;
    }
    if (options.autoplay > 0) {
      const int code = PlayAutoplay(options, screenshot);
      recorder->Finish(code == 0 ? "autoplay finished" : "autoplay failed");
      return code;
    }
    eng::SceneManager::LoadScene(scenes::kStartUp);
    if (options.frames > 0) {
      engine.RunFrames(options.frames);
      recorder->Finish("frames run");
      if (!WriteFinalScreenshot(options)) return 1;
    } else {
      while (!engine.quitRequested()) engine.Tick();
      recorder->Finish("quit");
    }
  } catch (const std::exception& e) {
    // Bad shipped data (a missing or broken table or layout) ends the run with a clear message.
    recorder->Problem(e.what());
    return 1;
  }
  return engine.exitCode();
}

}  // namespace gs::app
