// Start-up as the player gets it: a fresh `gearstrike --headless --frames N` process (N = the frames
// the start-up takes to reach the main screen) against a `gearstrike --version` process, which
// pays only for loading the program. Rounds interleave the two; each ratio is a round's, and the
// median of the rounds is reported.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchKit.h"
#include "engine/core/log/Log.h"
#include "tests/support/GameScenario.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

// Wall time of one run of the game with these arguments, in ms; negative when it failed.
double RunMs(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(GS_GAME_EXE));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = bench::Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, GS_GAME_EXE, &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return bench::Seconds(t0, bench::Clock::now()) * 1000.0;
}

}  // namespace

int main() {
  eng::Log::SetEnabled(false);
  int frames = 0;
  {
    gs::test::GameScenario game;
    game.Quiet();
    if (!game.Start()) return 1;
    frames = game.startFrames();
  }
  const fs::path root =
      fs::temp_directory_path() / ("gearstrike-bench-startup-" + std::to_string(::getpid()));
  fs::create_directories(root);
  const std::string saved = (root / "saved").string();
  const std::vector<std::string> start = {"--headless", "--frames", std::to_string(frames), "--data-dir"};
  auto with = [&](std::string dir) {
    std::vector<std::string> a = start;
    a.push_back(std::move(dir));
    return a;
  };
  if (RunMs(with(saved)) < 0) return 1;  // leaves an existing save for the second case

  constexpr int kRounds = 15;
  std::vector<double> version, fresh, existing, freshRatio, existingRatio;
  for (int round = 0; round < kRounds; ++round) {
    const double v = RunMs({"--version"});
    const double f = RunMs(with((root / ("new" + std::to_string(round))).string()));
    const double e = RunMs(with(saved));
    if (v <= 0 || f <= 0 || e <= 0) return 1;
    version.push_back(v);
    fresh.push_back(f);
    existing.push_back(e);
    freshRatio.push_back(f / v);
    existingRatio.push_back(e / v);
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  std::printf(
      "medians of %d interleaved rounds: --version %.1f ms; start-up (%d frames) new account %.1f ms, "
      "existing save %.1f ms\n",
      kRounds, bench::Median(version), frames, bench::Median(fresh), bench::Median(existing));
  std::printf("existing save start-up vs --version process %.2f\n", bench::Median(existingRatio));
  std::printf(
      "startup: fresh-process headless start-up to the main screen vs --version process %.2f (goal <= 2.0)\n",
      bench::Median(freshRatio));
  return 0;
}
