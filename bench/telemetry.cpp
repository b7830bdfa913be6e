// Telemetry against a collector that never answers: 1000 direct records and a queue of 200 while
// the frames run. The worst frame is compared with the same frames without telemetry.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "engine/core/settings/Settings.h"
#include "engine/net/HttpClient.h"
#include "game/services/NetMsgManager.h"

extern char** environ;

namespace {

constexpr int kFrames = 600;  // 20 s at 30 frames a second
constexpr int kDirect = 1000;
constexpr int kQueued = 200;

struct HangingCollector {
  pid_t pid = -1;
  int port = 0;
  explicit HangingCollector(const std::filesystem::path& dir) {
    const std::string port_file = (dir / "port").string();
    std::vector<std::string> args = {GS_COLLECTOR_EXE,
                                     "--port",
                                     "0",
                                     "--port-file",
                                     port_file,
                                     "--mode",
                                     "hang",
                                     "--hang-ms",
                                     "60000",
                                     "--out",
                                     (dir / "records.jsonl").string(),
                                     "--events-out",
                                     (dir / "events.jsonl").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, GS_COLLECTOR_EXE, nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
    for (int i = 0; i < 500 && pid > 0 && port == 0; ++i) {
      std::ifstream in(port_file);
      in >> port;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~HangingCollector() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Frame times (ms) of kFrames frames; with `telemetry` the records go out.
std::vector<double> Run(const std::filesystem::path& data, bool telemetry) {
  std::filesystem::remove_all(data / "Save");
  if (telemetry) {
    std::string text;
    for (int i = 0; i < kQueued; ++i) text += "bench_" + std::to_string(i) + ",Login,,20261224090000\n";
    eng::WriteFileAtomic(data / "Save" / "NetMsg.dat", text);
  }
  eng::Engine engine;
  eng::net::HttpClient::Install(engine);
  auto* net = eng::GameObject::Create("Services")->AddComponent<gs::NetMsgManager>();
  engine.Tick();
  net->InitMsgs();
  std::vector<double> frames;
  frames.reserve(kFrames);
  int sent = 0;
  for (int f = 0; f < kFrames; ++f) {
    const auto t0 = bench::Clock::now();
    if (telemetry) {
      // Records spread over the run as battles would send them, the queue tried every two seconds.
      const int due = (f + 1) * kDirect / kFrames;
      for (; sent < due; ++sent)
        gs::telemetry::Send("GetMoney", gs::NetMsgManager::GetStandaMsg() + ";Where:Bench");
      if (f % 60 == 0) net->TryToSendMsg();
    }
    engine.Tick();
    frames.push_back(bench::Seconds(t0, bench::Clock::now()) * 1000.0);
  }
  return frames;
}

}  // namespace

int main() {
  eng::Log::SetEnabled(false);
  const auto dir =
      std::filesystem::temp_directory_path() / ("gearstrike-bench-telemetry-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  eng::StoragePaths::SetDataDirOverride(dir);
  HangingCollector collector(dir);
  if (collector.port == 0) {
    std::fprintf(stderr, "telemetry: the collector did not start\n");
    return 1;
  }
  const std::string address = "127.0.0.1:" + std::to_string(collector.port);
  std::ofstream(dir / "settings.json") << R"({"telemetry": {"addresses": [")" << address << R"(", ")"
                                       << address << R"(", ")" << address << R"("], "timeoutMs": 60000}})";
  eng::Settings::LoadFiles(eng::StoragePaths::ContentDir() / "settings.json", dir / "settings.json");

  // Every round does the same work in the same frame. The machine's own pauses (another process
  // taking the core) land in random frames; a stall of ours lands in its frame every round. So a
  // frame's cost is its best round, and each side's figure is its worst frame by that measure.
  constexpr int kRounds = 15;
  std::vector<double> best_without(kFrames, 1e9), best_with(kFrames, 1e9);
  std::vector<double> raw_without, raw_with;
  for (int round = 0; round < kRounds; ++round) {
    const std::vector<double> a = Run(dir, false), b = Run(dir, true);
    for (int f = 0; f < kFrames; ++f) {
      best_without[f] = std::min(best_without[f], a[f]);
      best_with[f] = std::min(best_with[f], b[f]);
    }
    raw_without.push_back(*std::max_element(a.begin(), a.end()));
    raw_with.push_back(*std::max_element(b.begin(), b.end()));
  }
  const double base = *std::max_element(best_without.begin(), best_without.end());
  const double tel = *std::max_element(best_with.begin(), best_with.end());
  std::printf("telemetry: %d frames, %d direct records and a queue of %d, collector hanging, %d rounds\n",
              kFrames, kDirect, kQueued, kRounds);
  std::printf("telemetry: worst frame without %.3f ms, with %.3f ms; median frame %.3f / %.3f ms\n", base,
              tel, bench::Median(best_without), bench::Median(best_with));
  std::printf(
      "telemetry: raw worst frame of a round (machine pauses included), median of rounds %.3f / %.3f ms\n",
      bench::Median(raw_without), bench::Median(raw_with));
  std::printf("telemetry: worst frame with telemetry minus without %.3f ms (goal <= 1)\n", tel - base);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
