#pragma once
// The real game from its first scene to the main screen, headless, on a temp data folder: the one
// start-up that tests, benchmarks and tools share. Set what the run starts from, then Start():
//
//   GameScenario game;
//   game.Seed(7).Level(50);
//   ASSERT_TRUE(game.Start());
//
// Helpers drive it as a player would: taps at buttons' screen rectangles through the injected
// pointer.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

namespace eng {
class Button;
class Engine;
class GameObject;
}  // namespace eng
namespace gs {
class MainUI;
}

namespace gs::test {

class GameScenario {
 public:
  GameScenario();
  ~GameScenario();
  GameScenario(const GameScenario&) = delete;
  GameScenario& operator=(const GameScenario&) = delete;

  GameScenario& Seed(uint64_t seed);
  // Start from a copy of this data folder, as a restart after a quit finds it.
  GameScenario& DataFrom(std::filesystem::path folder);
  // Account values the save holds when the game starts ("Account.Money" = "500"): a new account,
  // or the one DataFrom gave, with these written over it.
  GameScenario& Save(std::string key, std::string value);
  // A player at this level of chapter 1 (1 to 80): Account.Level and the chapter's level.
  GameScenario& Level(int level);
  // Services the run needs beyond the engine's core ones (renderer, sound, probes), installed
  // before the content is registered.
  GameScenario& Install(std::function<void(eng::Engine&)> install);
  // How many frames the start-up may take before Start() gives up.
  GameScenario& Budget(int frames);
  // No log lines from the run (benchmarks); tests keep the log on to read it.
  GameScenario& Quiet();

  // Builds the engine and loads the first scene.
  void Load();
  // Load(), then RunToMainScreen().
  bool Start();
  // Frames until the main screen has started (after the first scene or a reload); false when the
  // budget ran out.
  bool RunToMainScreen();

  bool ready() const { return mReady; }
  int startFrames() const { return mStartFrames; }  // frames the last RunToMainScreen() took
  TestWorld& world() { return *mWorld; }
  eng::Engine& engine() { return mWorld->engine(); }
  MainUI& ui();

  template <class Pred>
  bool RunUntil(Pred pred, double seconds) {
    return engine().RunUntil(pred, static_cast<int>(seconds * 30));
  }

  // Whether the topmost element at the button's centre is the button (or a child of it).
  static bool Reachable(eng::Button* button, eng::Vec2* at = nullptr);
  // Taps the button's centre and runs the press and release frames; false when it cannot be
  // reached (hidden, disabled or covered).
  bool Tap(eng::Button* button);
  bool Tap(eng::GameObject* button_object);

  // A value of the account file as it is on disk ("Account.Money"); none when absent.
  static std::optional<std::string> Saved(const std::string& key);

  // Puts the tutorial of a new account away, for tests of what comes after it.
  void PutTutorialAway();
  // Claims the new team card on show (the weekly six-star team every first start hands out) and
  // waits until the card has gone and the next panel in line (the first start's tutorial) is up.
  bool ClaimCard();

 private:
  void WriteSave();

  uint64_t mSeed = 1;
  std::filesystem::path mDataFrom;
  std::vector<std::pair<std::string, std::string>> mSave;
  std::vector<std::function<void(eng::Engine&)>> mInstall;
  int mBudget = 600;
  bool mQuiet = false;
  std::unique_ptr<TestWorld> mWorld;
  bool mReady = false;
  int mStartFrames = 0;
};

}  // namespace gs::test
