#pragma once
// Recording a run, playing a recording back, and the bug bundle a fault leaves behind.
//
// Every run of the executable records itself in memory (and into --record FILE when asked): the
// frame step each frame used, the input it applied (as the engine's input layer saw it, so a person
// in the window and the bot take the same path), the faults the frame walk caught, and the state
// every 30 frames. The world clock follows the engine's clock from a recorded start, so dates and
// timers come out the same on replay.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/ReplayFormat.h"
#include "engine/core/Engine.h"

namespace gs::app {

// The state the replay compares: units' positions and health, coins, level, board, scene.
ReplayState CaptureState();

// The recorded settings that change play (the ad network's timings and fill, developer mode).
nlohmann::json PlaySettings();

class RunRecorder final : public eng::Subsystem {
 public:
  // Reads the data folder's save and prefs as they are stored now, writes the header and them;
  // `file` may be empty (memory only). False, with the reason, when the file cannot be opened.
  static RunRecorder* Install(eng::Engine& engine, ReplayHeader header, const std::string& file,
                              std::string* error);
  static RunRecorder* Instance();
  ~RunRecorder() override;

  void EndOfFrame() override;
  // The end line (once), with why the run ended.
  void Finish(const std::string& reason);
  // Writes a bug bundle now (a stuck bot, an error that ended the run); returns its folder.
  std::filesystem::path Problem(const std::string& what);

  const std::vector<std::string>& lines() const;
  const std::filesystem::path& lastBundle() const { return mLastBundle; }

 private:
  RunRecorder() = default;
  void Add(std::string line);

  eng::Engine* mEngine = nullptr;
  ReplayHeader mHeader;
  mutable std::vector<std::string> mLines;
  // Without a file, the stored files' lines are made when the lines are first read (a bug bundle,
  // a test): most runs never read them, and noting which saves open means decoding them.
  mutable std::vector<ReplayFile> mStartFiles;
  FILE* mFile = nullptr;
  std::string mFilePath;
  bool mFileFailed = false;
  ReplayFrame mFrame;
  std::chrono::system_clock::time_point mClockBase;
  uint64_t mSaveFailures = 0;
  bool mSaveFailing = false;  // a bundle was written for the failed saves since the last good one
  int mBundles = 0;
  bool mFinished = false;
  std::filesystem::path mLastBundle;
};

// `--replay FILE`: plays the recording from a fresh temporary data folder and checks every
// recorded state. Returns the exit code: 0 when it played to its end alike, 1 at the first
// divergence (named on stderr), 2 when the file cannot be used.
int RunReplay(const GameOptions& options);

// `--dev --fault-at N`: a component in the keep-alive scene that throws in frame N.
void AddFaultProbe(int64_t frame);

// The clock a recording starts from: the bot's fixed noon, or now.
std::string RecordClockStart(const GameOptions& options);

}  // namespace gs::app
