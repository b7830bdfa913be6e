// Account save through the store (tree -> JSON -> DES -> Base64, temp file, fsync, exchange with the
// live file, old one to the backup, folder sync) against a bare crash-safe write of the same bytes
// (temp file, write, fsync, rename, folder fsync), in the same run and folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/settings/Settings.h"
#include "game/core/AccountConfig.h"
#include "game/core/DataManager.h"

namespace {

gs::DataManager* gStore = nullptr;
std::string gBytes;  // the file the store writes, for the baseline
std::filesystem::path gDir;

// A played account: the new-account keys plus the ones later play adds.
void FillAccount(gs::DataManager& store) {
  gs::DataManager::AddDataItem(gs::AccountConfig::NewAccount(), store.mData);
  const char* extra[][2] = {{"Chapter03Level", "1"},
                            {"Chapter04Level", "1"},
                            {"Chapter05Level", "1"},
                            {"UnLockUnit", "1,2,3"},
                            {"UnLockGrid", "103,104,105,203,204,205,303,304,305,403"},
                            {"ChangeChapter", "1"},
                            {"CourceShow", "1"},
                            {"Country", "DE"},
                            {"Roll_1_Number", "2"},
                            {"Roll_23_Number", "0"},
                            {"REGISTER", "1"},
                            {"SubLevel6LastTime", "20240101120000"},
                            {"Compensation", "False"}};
  for (auto& kv : extra) store.AddData(std::string("Account.") + kv[0], kv[1], "");
  store.AddData("Account.RobotTeamGrid", "105:103,203:104,301:105,402:203,501:204,", "");
  store.AddData("Account.Money", "1234567", "");
  store.AddData("Account.Level", "87", "");
}

void AccountSave(benchmark::State& state) {
  for (auto _ : state) {
    if (!gStore->SaveDataItem("Account", "Account.dat")) state.SkipWithError("save failed");
  }
}

// The least any crash-safe write can do: temp file, write, fsync, rename, fsync of the folder.
void BareCrashSafeWrite(benchmark::State& state) {
  const std::string path = (gDir / "bare.dat").string(), tmp = path + ".tmp", dir = gDir.string();
  for (auto _ : state) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, gBytes.data(), gBytes.size()) != static_cast<ssize_t>(gBytes.size()) ||
        ::fsync(fd) != 0)
      state.SkipWithError("bare write failed");
    if (fd >= 0) ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) state.SkipWithError("bare rename failed");
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) state.SkipWithError("bare folder fsync failed");
    if (dfd >= 0) ::close(dfd);
  }
}

// The engine's crash-safe write alone (temp file, fsync, backup, rename, folder sync): what is left
// of AccountSave once the encoding is taken out.
void AtomicWriteOnly(benchmark::State& state) {
  const std::filesystem::path path = gDir / "atomic.dat";
  for (auto _ : state) {
    if (!eng::WriteFileAtomic(path, gBytes, /*keep_backup=*/true)) state.SkipWithError("atomic write failed");
  }
}

// Keeps the median of each benchmark's repetitions.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(OO_Tabular) {}  // plain text: the last line is read by scripts
  std::map<std::string, double> mMedian;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        mMedian[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/gearstrike-bench-save-XXXXXX";
  if (!::mkdtemp(tmpl)) return 1;
  gDir = tmpl;
  eng::StoragePaths::SetDataDirOverride(gDir);
  eng::Engine engine;
  gStore = eng::GameObject::Create("DataManager")->AddComponent<gs::DataManager>();
  FillAccount(*gStore);
  gStore->SaveDataItem("Account", "Account.dat");
  gBytes = gs::SaveFormat::EncodeFile(*gStore->getDataItemDeep("Account"),
                                      *gs::SaveFormat::MakeKey(eng::Settings::GetString("saveKey", "")));
  std::printf("account file: %zu bytes\n", gBytes.size());

  // The disk's speed drifts over seconds, so repetitions of the two are interleaved and the medians
  // compared.
  for (auto* b : {benchmark::RegisterBenchmark("AccountSave", AccountSave),
                  benchmark::RegisterBenchmark("AtomicWriteOnly", AtomicWriteOnly),
                  benchmark::RegisterBenchmark("BareCrashSafeWrite", BareCrashSafeWrite)})
    b->Repetitions(15)->MinTime(0.1)->Unit(benchmark::kMicrosecond)->ReportAggregatesOnly(true);
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::error_code ec;
  std::filesystem::remove_all(gDir, ec);
  const double save = reporter.mMedian["AccountSave"], raw = reporter.mMedian["BareCrashSafeWrite"];
  const double atomic = reporter.mMedian["AtomicWriteOnly"];
  if (save <= 0 || raw <= 0) return 1;
  const double ratio = save / raw;
  std::printf(
      "medians: account save %.1f us, of which the engine's crash-safe write %.1f us; bare crash-safe write "
      "%.1f us\n",
      save, atomic, raw);
  std::printf("engine's crash-safe write (with backup) vs bare crash-safe write %.2f\n", atomic / raw);
  std::printf("save: account save vs bare crash-safe write of the same bytes %.2f (goal <= 1.25)\n", ratio);
  return 0;
}
