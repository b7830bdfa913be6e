/*
 * Checks which folders StoragePaths picks for data, configuration and content, given an explicit
 * override, environment variables and HOME. The tests change the real environment of the process
 * through EnvGuard, whose destructor puts the old values back, while TearDown clears the override.
 * Apart from the shipped settings file, just the resolved paths are compared, so the folders named
 * here needn't exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/core/io/StoragePaths.h"

namespace {

// Saves and restores the variables a test changes.
class EnvGuard {
 public:
  // Only the first call for a name records the old value, so a loop may set it repeatedly and the
  // state from before the test still comes back. A null value removes the variable.
  void Set(const char* name, const char* value) {
    if (!mSaved.count(name)) {
      const char* old = std::getenv(name);
      // nullopt means the variable was not set, which differs from being set to an empty text.
      mSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    for (const auto& [k, v] : mSaved) {
      if (v)
        setenv(k.c_str(), v->c_str(), 1);
      else
        unsetenv(k.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> mSaved;
};

class StoragePathsTest : public ::testing::Test {
 protected:
  void TearDown() override { eng::StoragePaths::ResetForTesting(); }
  EnvGuard mEnv;
};

TEST_F(StoragePathsTest, DataDirFollowsItsOrderOfPrecedence) {
  struct Case {
    const char* override_dir;
    const char* gsEnv;
    const char* xdg;
    const char* expected;
  };
  const Case cases[] = {
      {"/cli", "/env", "/xdg", "/cli"},
      {nullptr, "/env", "/xdg", "/env"},
      {nullptr, "", "/xdg", "/xdg/gearstrike"},                               // empty counts as unset
      {nullptr, nullptr, "relative/xdg", "/home/p/.local/share/gearstrike"},  // relative XDG ignored
      {nullptr, nullptr, nullptr, "/home/p/.local/share/gearstrike"},
  };
  mEnv.Set("HOME", "/home/p");
  for (const Case& c : cases) {
    // Drops the override of the row before; otherwise "/cli" would win in the later rows too.
    eng::StoragePaths::ResetForTesting();
    if (c.override_dir) eng::StoragePaths::SetDataDirOverride(c.override_dir);
    mEnv.Set("GEARSTRIKE_DATA_DIR", c.gsEnv);
    mEnv.Set("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(eng::StoragePaths::DataDir(), std::filesystem::path(c.expected)) << c.expected;
  }
  // A relative override is made absolute against the current directory.
  eng::StoragePaths::SetDataDirOverride("relative/dir");
  EXPECT_EQ(eng::StoragePaths::DataDir(), std::filesystem::current_path() / "relative/dir");
  // An empty override counts as none, so the environment decides again.
  eng::StoragePaths::SetDataDirOverride("");
  mEnv.Set("GEARSTRIKE_DATA_DIR", "/env");
  EXPECT_EQ(eng::StoragePaths::DataDir(), std::filesystem::path("/env"));
}

TEST_F(StoragePathsTest, ConfigDirUsesXdgOrHome) {
  mEnv.Set("HOME", "/home/p");
  mEnv.Set("XDG_CONFIG_HOME", "/cfg");
  EXPECT_EQ(eng::StoragePaths::ConfigDir(), std::filesystem::path("/cfg/gearstrike"));
  mEnv.Set("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(eng::StoragePaths::ConfigDir(), std::filesystem::path("/home/p/.config/gearstrike"));
}

TEST_F(StoragePathsTest, ContentDirPrefersEnvironmentThenBuildTree) {
  mEnv.Set("GEARSTRIKE_CONTENT_DIR", "/somewhere/content");
  EXPECT_EQ(eng::StoragePaths::ContentDir(), std::filesystem::path("/somewhere/content"));
  mEnv.Set("GEARSTRIKE_CONTENT_DIR", nullptr);
  // Test builds run in the build tree, whose content folder holds the shipped settings.
  EXPECT_TRUE(std::filesystem::exists(eng::StoragePaths::ContentDir() / "settings.json"));
}

}  // namespace
