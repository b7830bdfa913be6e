#pragma once
// The loading scene: the loaders make sure the save store, the account and the tables exist
// before LoadGame's start step reads them; then the main screen loads behind the progress bar.
#include "engine/core/Component.h"

namespace gs {

class LoadGame : public eng::Component {
 public:
  static LoadGame* mInstance;
  LoadGame();
  ~LoadGame() override;
  bool WantsUpdates() const override { return false; }
  float mSpeed = 10;
  void Start() override;
};

class LoadGameManager : public eng::Component {
 public:
  static LoadGameManager* mInstance;
  LoadGameManager();
  ~LoadGameManager() override;
  bool WantsUpdates() const override { return false; }
};

// Adds the save store once and keeps it for the whole run.
class DataManagerLoader : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  void Awake() override;
};

// Fallback for a scene without a configuration manager of its own.
class ConfigManagerLoader : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  void Awake() override;
};

}  // namespace gs
