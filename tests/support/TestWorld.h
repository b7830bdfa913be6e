#pragma once
// Headless engine for tests: fresh temp data folder, fixed frame step, seeded random.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace gs::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return mPath; }

 private:
  std::filesystem::path mPath;
};

// The whole file as bytes; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& p);

class TestWorld {
 public:
  // `disk`: a data folder to start from (a copy is used), as a restart after a quit finds it.
  explicit TestWorld(uint64_t seed = 1, const std::filesystem::path& disk = {});
  ~TestWorld();
  eng::Engine& engine() { return *mEngine; }
  const std::filesystem::path& dataDir() const { return mTemp.path(); }
  void Frames(int n) { mEngine->RunFrames(n); }
  void Seconds(double s);

 private:
  TempDir mTemp;
  std::unique_ptr<eng::Engine> mEngine;
};

}  // namespace gs::test
