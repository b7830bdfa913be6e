#pragma once
// The real game from start-up to the main screen (GameScenario), driven as a player would.
#include <filesystem>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "game/core/AccountAccess.h"
#include "game/flow/MainUI.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/screens/CoursePanel.h"
#include "tests/support/GameScenario.h"

namespace gs::test {

class LoopWorld : public GameScenario {
 public:
  // `sound`: a sound device (the recording or the offline one), so tests can read what was played.
  explicit LoopWorld(uint64_t seed = 1, const std::filesystem::path& disk = {},
                     std::unique_ptr<eng::audio::AudioDevice> sound = nullptr) {
    Seed(seed).DataFrom(disk);
    if (sound) {
      auto device = std::make_shared<std::unique_ptr<eng::audio::AudioDevice>>(std::move(sound));
      Install(
          [device](eng::Engine& engine) { eng::AudioSystem::InstallWithDevice(engine, std::move(*device)); });
    }
    Start();
  }
};

}  // namespace gs::test
