#pragma once
// The shipped settings with a player's settings.json over them, for the life of the object: how a
// test turns a dial (ad fail rate, video length, telemetry addresses) the way a player's file would.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/settings/Settings.h"
#include "tests/support/TestWorld.h"

namespace gs::test {

class SettingsOverride {
 public:
  explicit SettingsOverride(const std::string& json) {
    std::ofstream(mDir.path() / "settings.json") << json;
    eng::Settings::LoadFiles(std::filesystem::path(GS_CONTENT_DIR) / "settings.json",
                             mDir.path() / "settings.json");
  }
  ~SettingsOverride() { eng::Settings::ResetForTesting(); }
  SettingsOverride(const SettingsOverride&) = delete;
  SettingsOverride& operator=(const SettingsOverride&) = delete;

 private:
  TempDir mDir;
};

}  // namespace gs::test
