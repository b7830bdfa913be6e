/*
 * Turns a run of the game into replay lines and plays such a recording back, stopping at the first
 * frame that differs. While recording, engine hooks gather a frame's step, applied input and
 * faults, and the end of the frame writes a line if there is something to tell. Playback puts the
 * recorded files in a temporary folder, starts an engine with the recorded seed and step, feeds in
 * the recorded input and compares faults and states. Both sides rely on the same state capture and
 * on a world clock driven by engine time, so a change to either affects how existing recordings
 * compare.
 */
#include "app/ReplaySession.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "app/Autoplay.h"
#include "app/Backends.h"
#include "app/GameHost.h"
#include "content/prefabs/ContentCheck.h"
#include "content/prefabs/RegisterContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/Prefs.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "engine/core/settings/Settings.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Clock.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/DataManager.h"
#include "game/core/DeveloperMode.h"
#include "game/core/GameInfo.h"
#include "game/core/SaveFormat.h"
#include "game/flow/SceneNames.h"
#include "game/roster/RobotGrid.h"
#include "game/roster/RobotGridManager.h"

namespace gs::app {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxBundles = 3;  // a failing disk must not fill the folder with them
// Frames between pictures while replaying: with the default step of 1/30 s, one for five seconds
// of game time.
constexpr int kScreenshotEvery = 150;

// Settings read by the simulation; the rest (addresses, keys) do not change what happens on screen.
constexpr const char* kPlaySettings[] = {"ads.fillRate",       "ads.failRate",     "ads.loadSeconds",
                                         "ads.initSeconds",    "ads.videoSeconds", "ads.endCardSeconds",
                                         "ads.rewardedUnitId", "developer"};

// FNV-1a over raw bytes: xor a byte in, then multiply, wrapping at 64 bits. The caller passes the
// previous result as h to chain several pieces into one hash, so the order of the calls matters.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// Walks a dotted path and returns a pointer into root, or null when a segment is missing or its
// parent is not an object. For "ads.fillRate" the first pass takes "ads" and strips four
// characters; the second finds no dot, so it looks up "fillRate" and returns it. The pointer lasts
// as long as root stays unchanged.
const nlohmann::json* Find(const nlohmann::json& root, std::string_view path) {
  const nlohmann::json* node = &root;
  while (node) {
    const size_t dot = path.find('.');
    if (!node->is_object()) return nullptr;
    auto it = node->find(std::string(path.substr(0, dot)));
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) return node;
    path.remove_prefix(dot + 1);
  }
  return nullptr;
}

// The writing twin of Find: operator[] creates the missing levels, so setting "ads.fillRate" in an
// empty object gives {"ads": {"fillRate": value}}. A level that already holds something other than
// an object or null makes the JSON library throw.
void SetPath(nlohmann::json& root, std::string_view path, const nlohmann::json& value) {
  nlohmann::json* node = &root;
  while (true) {
    const size_t dot = path.find('.');
    const std::string seg(path.substr(0, dot));
    if (dot == std::string_view::npos) {
      (*node)[seg] = value;
      return;
    }
    node = &(*node)[seg];
    path.remove_prefix(dot + 1);
  }
}

// Whether the local saveKey opens these bytes as a save.
bool OpensAsSave(const std::string& bytes) {
  // Without a usable key no save counts as opened, so the recording does not ask the replaying
  // game for a key.
  const std::optional<SaveKey> key = SaveFormat::MakeKey(eng::Settings::GetString("saveKey", ""));
  if (!key) return false;
  try {
    // The decoded save is thrown away; what counts is whether decoding throws.
    SaveFormat::DecodeFile(bytes, *key);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A stored file's line, noting whether it opens as a save.
std::string StartFileLine(ReplayFile& f) {
  f.opens = f.name.starts_with("Save/") && OpensAsSave(f.bytes);
  return FileLine(f);
}

// The save folder and the prefs file as they are on disk.
std::vector<ReplayFile> StoredFiles() {
  // The result has prefs.json first, then the saves by path. A file that cannot be read, or whose
  // name the reader would refuse, is left out without an error.
  std::vector<ReplayFile> files;
  const fs::path data = eng::StoragePaths::DataDir();
  const auto add = [&files](const fs::path& path, const std::string& name) {
    if (!IsReplayFileName(name)) return;
    if (std::optional<std::string> bytes = eng::ReadFile(path)) files.push_back({name, std::move(*bytes)});
  };
  std::error_code ec;
  add(data / "prefs.json", "prefs.json");
  std::vector<fs::path> saves;
  // The error-code forms keep this from throwing: a missing Save folder sets ec and the loop body
  // does not run.
  for (fs::directory_iterator it(data / "Save", ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) saves.push_back(it->path());
  // Directory iteration has no defined order; sorting gives the same files the same order in each
  // recording.
  std::sort(saves.begin(), saves.end());
  for (const fs::path& p : saves) add(p, "Save/" + p.filename().string());
  return files;
}

// Pixels become fractions of the current screen: x = 270 on a screen 540 wide is stored as 0.5,
// and FromReplay makes it 540 on one 1080 wide. The screen must have its size before events
// arrive, since both coordinates are divided by it.
ReplayEvent ToReplay(const eng::InputEvent& e) {
  ReplayEvent r;
  r.type = e.type;
  r.pointer = e.pointer;
  r.id = e.id;
  r.key = e.key;
  r.x = static_cast<double>(e.position.x) / eng::Screen::width();
  r.y = static_cast<double>(e.position.y) / eng::Screen::height();
  return r;
}

eng::InputEvent FromReplay(const ReplayEvent& r) {
  eng::InputEvent e;
  e.type = r.type;
  e.pointer = r.pointer;
  e.id = r.id;
  e.key = r.key;
  e.position = eng::Vec2(static_cast<float>(r.x * eng::Screen::width()),
                         static_cast<float>(r.y * eng::Screen::height()));
  return e;
}

// What the input layer drops unseen (and JSON could not hold) is left out.
bool Recordable(const eng::InputEvent& e) {
  // Key events are judged by their key alone, which must lie above 0 and below kKeyCount.
  if (e.type == eng::InputEventType::KeyDown || e.type == eng::InputEventType::KeyUp)
    return static_cast<int>(e.key) > 0 && static_cast<int>(e.key) < eng::kKeyCount;
  if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) return false;
  // The id is checked just for mouse presses and releases, where it is a button from 0 to 2. A
  // touch may carry any finger id, and a move passes whatever its id.
  return e.pointer == eng::PointerKind::Touch || e.type == eng::InputEventType::PointerMove ||
         (e.id >= 0 && e.id < 3);
}

// Sets the world clock to base plus the engine's unscaled time, so it follows the frame steps and
// not the real time a frame took: at unscaled time 2.5 it reads base plus 2.5 seconds. It does not
// run on by itself, so the recorder and the player both call it again at the end of their frames.
void PinClock(std::chrono::system_clock::time_point base) {
  eng::Clock::SetNowForTesting(base + std::chrono::duration_cast<eng::Clock::TimePoint::duration>(
                                          std::chrono::duration<double>(eng::Time::unscaledTime())));
}

// A moment that does not parse falls back to the present time.
std::chrono::system_clock::time_point ClockBase(const std::string& moment) {
  return eng::Clock::ParseLocalMoment(moment).value_or(std::chrono::system_clock::now());
}

// `--dev --fault-at N`: a component that throws in frame N, to try the bug bundle out.
class FaultProbe final : public eng::Component {
 public:
  int64_t mAt = 0;
  void Update() override {
    // Equality, not >=, makes the probe throw in one frame and stay quiet afterwards.
    if (eng::Time::frameCount() == mAt)
      throw std::runtime_error(fmt::format("forced fault at frame {}", mAt));
  }
};

// The installed recorder, not owned here: the engine owns it, and its destructor clears this
// pointer.
RunRecorder* gRecorder = nullptr;

// A folder of its own in the system's temporary folder, removed at the end.
class TempData {
 public:
  // Tries up to 1000 names made of the process id and a counter. create_directory returns false
  // without an error for a folder that exists, so the loop goes on to the next number; a real
  // error ends it. The path then stays empty, which the user of this class has to check.
  TempData() {
    std::error_code ec;
    const fs::path root = fs::temp_directory_path(ec);
    for (int i = 0; !ec && i < 1000 && mPath.empty(); ++i) {
      const fs::path dir = root / fmt::format("gearstrike-replay-{}-{}", ::getpid(), i);
      if (fs::create_directory(dir, ec)) mPath = dir;
    }
  }
  // RunReplay declares its TempData before the engine, so the engine is destroyed first and the
  // folder is still there while it shuts down.
  ~TempData() {
    std::error_code ec;
    if (!mPath.empty()) fs::remove_all(mPath, ec);
  }
  const fs::path& path() const { return mPath; }

 private:
  fs::path mPath;
};

}  // namespace

// Zero or less means no forced fault. The probe is kept across scene loads so that it is still
// there when its frame comes.
void AddFaultProbe(int64_t at) {
  if (at <= 0) return;
  eng::GameObject* go = eng::GameObject::Create("FaultProbe");
  go->AddComponent<FaultProbe>()->mAt = at;
  eng::DontDestroyOnLoad(go);
}

// The hash depends on the order of scenes and objects as well as on their values, so two runs
// compare equal just when they hold the same units in the same order. Changing what goes in, or
// its order, makes older recordings differ.
ReplayState CaptureState() {
  ReplayState s;
  uint64_t units = 0xcbf29ce484222325ull;
  std::vector<eng::Scene*> scenes = eng::SceneManager::LoadedScenes();
  // Objects kept across loads sit in a scene of their own, added here so that units among them are
  // hashed too.
  scenes.push_back(eng::SceneManager::DontDestroyOnLoadScene());
  for (eng::Scene* scene : scenes) {
    if (!scene) continue;
    for (const auto& go : scene->objects()) {
      if (!go || go->IsDestroyed()) continue;
      const RobotBase* unit = go->GetComponent<RobotBase>();
      if (!unit) continue;
      units = Fnv(units, go->name().data(), go->name().size());
      const uint8_t active = go->activeInHierarchy() ? 1 : 0;
      units = Fnv(units, &active, 1);
      const eng::Vec3 p = go->transform()->position();
      // The raw bits of the floats are hashed with no tolerance: the smallest drift in position or
      // health, even 0 against -0, gives another hash.
      const float values[4] = {p.x, p.y, p.z, unit->mCurrentHp};
      units = Fnv(units, values, sizeof values);
    }
  }
  s.units = fmt::format("{:016x}", units);
  if (const RobotGridManager* grid = RobotGridManager::mInstance) {
    for (const auto& ref : grid->mGridList) {
      const RobotGrid* cell = ref.Get();
      if (!cell || !cell->mIsUnlock) continue;
      const RobotTeam* team = cell->team();
      // With cell 3 holding team 12 and cell 4 unlocked but empty, this builds "3:12,4:0". Locked
      // cells are skipped, so unlocking one changes the text too.
      s.board += fmt::format("{}{}:{}", s.board.empty() ? "" : ",", cell->mGridID, team ? team->mTeamID : 0);
    }
  }
  // Before the data manager exists, coins and level both stay 0; once it does, a missing level
  // reads as 1.
  if (DataManager::mInstance) {
    s.coins = account::GetInt(key::kMoney, 0);
    s.level = account::GetInt(key::kLevel, 1);
  }
  if (eng::Scene* active = eng::SceneManager::GetActiveScene()) s.scene = active->name();
  return s;
}

// Copies the listed settings into an object of the same nesting. One that is not set is left out,
// not written as null.
nlohmann::json PlaySettings() {
  nlohmann::json out = nlohmann::json::object();
  for (const char* path : kPlaySettings)
    if (const nlohmann::json* v = Find(eng::Settings::Json(), path)) SetPath(out, path, *v);
  return out;
}

// A bot's run starts at a fixed moment, so its world clock does not depend on when it is started.
// Otherwise it is the present local time in whole seconds; Install parses that same text back from
// the header, so recording and replay start from the same second.
std::string RecordClockStart(const GameOptions& options) {
  if (options.autoplay > 0) return kStartMoment;
  return eng::Clock::LocalTimeString("yyyyMMddHHmmss", std::chrono::system_clock::now());
}

// --- recording ---------------------------------------------------------------------------------

RunRecorder* RunRecorder::Instance() { return gRecorder; }

// Gives the recorder to the engine and returns a plain pointer to it, or null with the reason in
// error when the file cannot be opened. An empty file name is allowed: the lines are then kept in
// memory, for bug bundles.
RunRecorder* RunRecorder::Install(eng::Engine& engine, ReplayHeader header, const std::string& file,
                                  std::string* error) {
  std::unique_ptr<RunRecorder> r(new RunRecorder);
  r->mEngine = &engine;
  r->mHeader = std::move(header);
  r->mFilePath = file;
  if (!file.empty()) {
    r->mFile = std::fopen(file.c_str(), "wb");
    if (!r->mFile) {
      if (error) *error = fmt::format("--record {}: {}", file, std::strerror(errno));
      return nullptr;
    }
  }
  // The header has to be the first line: lines() inserts the stored files right behind it.
  r->Add(HeaderLine(r->mHeader));
  // The bytes are copied now, so saves made later in the run do not change what a replay starts
  // from.
  r->mStartFiles = StoredFiles();
  if (r->mFile) {  // written at once, so a run that dies keeps what it recorded
    for (ReplayFile& f : r->mStartFiles) r->Add(StartFileLine(f));
    r->mStartFiles.clear();
  }
  r->mClockBase = ClockBase(r->mHeader.clock);
  PinClock(r->mClockBase);
  // Failures counted before the recorder came are the baseline and make no bundle.
  if (DataManager::mInstance) r->mSaveFailures = DataManager::mInstance->lastSaveStatus().mFailures;

  RunRecorder* raw = r.get();
  // Starts a new frame record and hands the measured step back unchanged: the recorder watches the
  // timing but does not steer it. The step is noted here for each frame, and EndOfFrame decides
  // whether it is worth a line.
  engine.SetFrameStepHook([raw](double measured) {
    raw->mFrame = ReplayFrame{};
    raw->mFrame.frame = eng::Time::frameCount();
    raw->mFrame.step = measured;
    return measured;
  });
  if (eng::InputSystem* input = eng::InputSystem::Instance())
    input->SetAppliedHook([raw](const std::vector<eng::InputEvent>& applied) {
      for (const eng::InputEvent& e : applied)
        if (Recordable(e)) raw->mFrame.input.push_back(ToReplay(e));
    });
  eng::Engine::SetFaultHook([raw](const std::string& what) {
    if (raw->mFrame.faults.size() < 64) raw->mFrame.faults.push_back(what);
  });
  gRecorder = raw;
  return engine.AddSubsystem(std::move(r));
}

// The hooks hold a plain pointer to this object, so they must be gone before it is.
RunRecorder::~RunRecorder() {
  if (gRecorder == this) gRecorder = nullptr;
  eng::Engine::SetFaultHook({});
  if (eng::InputSystem* input = eng::InputSystem::Instance()) input->SetAppliedHook({});
  if (mEngine) mEngine->SetFrameStepHook({});
  if (mFile) std::fclose(mFile);
}

// Without a recording file the stored files wait here as bytes, and their lines are built on the
// first call, which spares a run without problems from decoding its saves. Clearing the list keeps
// a second call from inserting them again. With a recording file the list is already empty and the
// lines are in place.
const std::vector<std::string>& RunRecorder::lines() const {
  if (!mStartFiles.empty()) {
    std::vector<std::string> files;
    for (ReplayFile& f : mStartFiles) files.push_back(StartFileLine(f));
    mStartFiles.clear();
    // Right after the header, where a recording file has them.
    mLines.insert(mLines.begin() + 1, std::make_move_iterator(files.begin()),
                  std::make_move_iterator(files.end()));
  }
  return mLines;
}

void RunRecorder::Add(std::string line) {
  if (mFile && !mFileFailed) {
    // Line by line, so a run that dies keeps what it recorded.
    if (std::fwrite(line.data(), 1, line.size(), mFile) != line.size() || std::fputc('\n', mFile) == EOF ||
        std::fflush(mFile) != 0) {
      // From here on the file is left alone, but lines still collect in memory, so a later bug
      // bundle has the complete recording.
      mFileFailed = true;
      std::fprintf(stderr, "gearstrike: --record %s: could not be written (%s); the recording stops there\n",
                   mFilePath.c_str(), std::strerror(errno));
    }
  }
  mLines.push_back(std::move(line));
}

void RunRecorder::EndOfFrame() {
  if (mFinished) return;
  const bool faulted = !mFrame.faults.empty();
  // State is captured on frames 0, 30, 60 and so on, and on a frame with a fault, whatever its
  // number.
  if (mFrame.frame % kHashEvery == 0 || faulted) mFrame.state = CaptureState();
  // A frame that is skipped here tells the player something too: header step, no input, no fault.
  // At the header's step, a quiet frame 31 leaves no line, while frame 60 gets one for its state.
  // Steps are compared exactly, as any difference has to be replayed.
  if ((mFrame.step && *mFrame.step != mHeader.step) || !mFrame.input.empty() || faulted || mFrame.state)
    Add(FrameLine(mFrame, mHeader.step));
  PinClock(mClockBase);
  // This comes after Add, so the bundle's replay contains the frame that failed.
  if (faulted) Problem(mFrame.faults.front());
  if (DataManager::mInstance) {
    // One bundle for a run of failed saves: each retry of the same disk fault says nothing new.
    const SaveStatus& status = DataManager::mInstance->lastSaveStatus();
    // If the count of failures goes 0, 1, 2, the first rise makes a bundle and sets mSaveFailing,
    // and the second makes none. A save that succeeds clears the flag, so the next failure is
    // reported again.
    if (status.mOk)
      mSaveFailing = false;
    else if (status.mFailures > mSaveFailures && !mSaveFailing) {
      Problem("a save failed: " + status.mError);
      mSaveFailing = true;
    }
    mSaveFailures = status.mFailures;
  }
  mFrame = ReplayFrame{};
  mFrame.frame = eng::Time::frameCount() + 1;
}

// Writes the end line once. After that EndOfFrame records nothing more, and a bundle made later
// does not get a second end line.
void RunRecorder::Finish(const std::string& reason) {
  if (mFinished) return;
  Add(EndLine(eng::Time::frameCount(), reason));
  mFinished = true;
}

// Writes a folder with the replay so far, the log's tail, the settings and the current files.
// Returns its path, or an empty one when the limit is reached or no folder could be made.
fs::path RunRecorder::Problem(const std::string& what) {
  if (mBundles >= kMaxBundles) return {};
  // Counted before anything is written, so an attempt that fails uses up one of the bundles as
  // well.
  ++mBundles;
  // Real time, not the pinned world clock, names the folder. Further bundles within the same
  // second get "-1", "-2" and so on from the loop below.
  const std::string stamp = eng::Clock::LocalTimeString("yyyyMMdd-HHmmss", std::chrono::system_clock::now());
  const fs::path bugs = eng::StoragePaths::DataDir() / "bugs";
  fs::path dir;
  std::error_code ec;
  fs::create_directories(bugs, ec);
  for (int i = 0; i < 100 && dir.empty(); ++i) {
    const fs::path candidate = bugs / (i == 0 ? stamp : fmt::format("{}-{}", stamp, i));
    if (fs::create_directory(candidate, ec)) dir = candidate;
  }
  if (dir.empty()) {
    std::fprintf(stderr, "gearstrike: %s; no bug bundle could be made in %s\n", what.c_str(),
                 bugs.string().c_str());
    return {};
  }
  std::string replay;
  for (const std::string& line : lines()) replay += line + "\n";
  // The end line goes into the bundle's copy alone; the recording itself stays open and goes on.
  if (!mFinished) replay += EndLine(eng::Time::frameCount(), "bug: " + what) + "\n";
  std::string log;
  for (const std::string& line : eng::Log::Tail()) log += line + "\n";
  const std::string about =
      fmt::format("gearstrike {}\nwhat: {}\nframe: {}\nseed: {}\nreplay: gearstrike --replay replay.jsonl\n",
                  GameVersion(), what, eng::Time::frameCount(), mHeader.seed);
  // In these lines the write stands before "&& ok", so one failure does not keep the later files
  // from being written.
  bool ok = eng::WriteFileAtomic(dir / "replay.jsonl", replay).ok;
  ok = eng::WriteFileAtomic(dir / "about.txt", about).ok && ok;
  ok = eng::WriteFileAtomic(dir / "settings.txt", eng::Settings::DescribeForLog()).ok && ok;
  ok = eng::WriteFileAtomic(dir / "log.txt", log).ok && ok;
  // The player's files as they are now (the replay holds them as they were at the start).
  for (const ReplayFile& f : StoredFiles()) ok = eng::WriteFileAtomic(dir / f.name, f.bytes).ok && ok;
  std::fprintf(stderr, "gearstrike: %s\ngearstrike: bug bundle %s%s\n", what.c_str(), dir.string().c_str(),
               ok ? "" : " (some of its files could not be written)");
  std::fflush(stderr);
  mLastBundle = dir;
  return dir;
}

// --- replaying ---------------------------------------------------------------------------------

namespace {

// Feeds a recording to the engine frame by frame and checks the outcome. It holds references to
// the engine and the replay, so both must outlive it; in RunReplay the replay is declared before
// the engine, and the engine owns the player.
class ReplayPlayer final : public eng::Subsystem {
 public:
  ReplayPlayer(eng::Engine& engine, const Replay& replay, std::string screenshots)
      : mEngine(engine), mReplay(replay), mScreenshots(std::move(screenshots)) {
    mClockBase = ClockBase(replay.header.clock);
    PinClock(mClockBase);
    engine.SetFrameStepHook([this](double) { return BeginFrame(); });
    eng::Engine::SetFaultHook([this](const std::string& what) { mFaults.push_back(what); });
  }
  ~ReplayPlayer() override {
    eng::Engine::SetFaultHook({});
    mEngine.SetFrameStepHook({});
  }

  // The recorded step of the frame starting now; its input goes in ahead of the input pass.
  double BeginFrame() {
    const int64_t f = eng::Time::frameCount();
    mFaults.clear();
    mCurrent = nullptr;
    while (mNext < mReplay.frames.size() && mReplay.frames[mNext].frame < f) ++mNext;
    // mNext moves only forward, which relies on rising frame numbers. With lines for frames 0, 30
    // and 47, frame 31 leaves mNext at the line for 47 and mCurrent null, so the header's step is
    // used and no input goes in.
    if (mNext < mReplay.frames.size() && mReplay.frames[mNext].frame == f) mCurrent = &mReplay.frames[mNext];
    if (!mCurrent) return mReplay.header.step;
    for (const ReplayEvent& e : mCurrent->input) eng::InputInjector::Event(FromReplay(e));
    return mCurrent->step.value_or(mReplay.header.step);
  }

  void EndOfFrame() override {
    // Once stopped, further frames are ignored, so the first difference is the one reported.
    if (mDone) return;
    const int64_t f = eng::Time::frameCount();
    PinClock(mClockBase);
    std::string problem;
    const std::vector<std::string> recorded = mCurrent ? mCurrent->faults : std::vector<std::string>{};
    if (mFaults != recorded) {
      // The other branch may call recorded.front(): two lists that differ cannot both be empty,
      // and faults against an empty recorded list are taken here.
      if (!mFaults.empty() && (recorded.empty() || recorded.front() != mFaults.front()))
        problem = "a fault the recording does not have: " + mFaults.front();
      else
        problem = "the recorded fault did not happen: " + recorded.front();
    } else if (!recorded.empty()) {
      ++mFaultsSeen;
      mLastFault = recorded.front();
    }
    // The state is compared only when the faults agreed, so the message names the earlier sign of
    // trouble.
    if (problem.empty() && mCurrent && mCurrent->state) {
      const ReplayState now = CaptureState();
      problem = DescribeDifference(*mCurrent->state, now);
      if (problem.empty()) ++mChecked;
    }
    const bool last = f >= mReplay.lastFrame;
    // The diverging frame gets its picture too, and it is taken before Stop asks the engine to
    // quit.
    if (!mScreenshots.empty() && (f % kScreenshotEvery == 0 || last || !problem.empty())) Shot(f);
    if (!problem.empty()) {
      mDivergence = fmt::format("frame {}: {}", f, problem);
      Stop(1);
    } else if (last) {
      Stop(0);
    }
  }

  bool done() const { return mDone; }
  int checked() const { return mChecked; }
  int faultsSeen() const { return mFaultsSeen; }
  const std::string& lastFault() const { return mLastFault; }
  const std::string& divergence() const { return mDivergence; }

 private:
  // Ends the loop in RunReplay through quitRequested(). RunReplay does not read the code given
  // here; it works out its own result from divergence() and done().
  void Stop(int code) {
    mDone = true;
    mEngine.RequestQuit(code);
  }
  void Shot(int64_t f) {
    std::error_code ec;
    fs::create_directories(mScreenshots, ec);
    eng::RenderSystem* render = eng::RenderSystem::Instance();
    const std::string path = (fs::path(mScreenshots) / fmt::format("frame_{:06d}.png", f)).string();
    // A fast-forwarded window may have left this frame undrawn: the picture must be of this frame.
    if (render && !mEngine.frameDrawn()) render->Render();
    if (!render || !render->Screenshot(path))
      std::fprintf(stderr, "gearstrike: could not write %s\n", path.c_str());
  }

  eng::Engine& mEngine;
  const Replay& mReplay;
  std::string mScreenshots;
  std::chrono::system_clock::time_point mClockBase;
  // Index of the first frame line not yet behind the current frame.
  size_t mNext = 0;
  // The current frame's line inside mReplay.frames, or null when it has none.
  const ReplayFrame* mCurrent = nullptr;
  std::vector<std::string> mFaults;
  bool mDone = false;
  int mChecked = 0;
  int mFaultsSeen = 0;
  std::string mLastFault;
  std::string mDivergence;
};

}  // namespace

// Returns 0 when the replay reached its last frame alike, 1 when it diverged, threw or stopped
// early, and 2 when it was refused before the engine started: an unreadable recording, a wrong
// speed, a save that does not open or files that cannot be written.
int RunReplay(const GameOptions& requested) {
  const ReplayRead read = ReadReplay(requested.replay);
  if (!read.replay) {
    std::fprintf(stderr, "gearstrike: replay %s\n", read.error.c_str());
    return 2;
  }
  const Replay& replay = *read.replay;
  const ReplayHeader& h = replay.header;
  if (requested.speed != 1 && requested.speed != 2 && requested.speed != 4) {
    std::fprintf(stderr, "gearstrike: a replay is watched at --speed 1, 2 or 4\n");
    return 2;
  }
  if (h.game != GameVersion())
    std::fprintf(stderr,
                 "gearstrike: the replay was recorded by version %s, this is %s; it may not play alike\n",
                 h.game.c_str(), GameVersion());

  // Without the recording's saveKey the game would start a new account and differ at once.
  for (const ReplayFile& f : replay.files) {
    if (f.opens && !OpensAsSave(f.bytes)) {
      std::fprintf(stderr,
                   "gearstrike: replay %s: its %s does not open with this game's saveKey; it plays only with "
                   "the key it was recorded with (the saveKey setting)\n",
                   requested.replay.c_str(), f.name.c_str());
      return 2;
    }
  }
  // The recorded save and prefs in a folder of their own: the player's data is never touched.
  TempData temp;
  if (temp.path().empty()) {
    std::fprintf(stderr, "gearstrike: no temporary folder for the replay\n");
    return 2;
  }
  for (const ReplayFile& f : replay.files) {
    if (!eng::WriteFileAtomic(temp.path() / f.name, f.bytes)) {
      std::fprintf(stderr, "gearstrike: cannot write the replay's %s\n", f.name.c_str());
      return 2;
    }
  }
  // The data folder is switched before the services are installed, so they find the recorded files
  // there.
  eng::StoragePaths::SetDataDirOverride(temp.path());
  eng::Prefs::ResetForTesting();
  // The recording's play settings are laid over the local ones after the saveKey check above,
  // which needs the local key.
  eng::Settings::Overlay(h.settings);

  // Built afresh with a few display and log options taken over, so that nothing else from the
  // command line changes the play.
  GameOptions options;
  options.headless = requested.headless;
  options.screenshots = requested.screenshots;
  options.mute = requested.mute || requested.headless;
  options.gles = requested.gles;
  options.verbose = requested.verbose;
  HostDisplay display = OpenDisplay(options);  // no window: played headless
  // No bot plays here, even if one played the recorded run: the input comes from the recording.
  options.autoplay = 0;
  developer::SetForced(h.dev);

  eng::EngineConfig cfg;
  // Read after OpenDisplay, which may have turned the run headless.
  cfg.headless = options.headless;
  cfg.seed = h.seed;
  cfg.virtualFrameStep = h.step;
  eng::Engine engine(cfg);
  InstallCoreServices(engine);
  InstallRenderAndAudio(engine, options, display);
  eng::Time::SetTimeScale(static_cast<float>(h.timeScale));
  // The title tells a watcher what plays and how fast.
  const auto pace = [&engine, name = fs::path(requested.replay).filename().string()](double rate) {
    engine.SetWallRate(rate);
    if (eng::RenderSystem* render = eng::RenderSystem::Instance())
      render->device().SetTitle(fmt::format("gearstrike - replay {} at {}x (keys 1, 2, 4)", name, rate));
  };
  if (!cfg.headless) pace(requested.speed);
  // Positions scale with the screen, but the game may still act differently at another size. A
  // headless run can simply take the recorded size; a window keeps its own and gets a warning.
  if (eng::Screen::width() != h.width || eng::Screen::height() != h.height) {
    if (cfg.headless)
      eng::Screen::SetSize(h.width, h.height);
    else
      std::fprintf(stderr, "gearstrike: recorded at %dx%d, the window is %dx%d; it may not play alike\n",
                   h.width, h.height, eng::Screen::width(), eng::Screen::height());
  }
  // The window's own input does not reach the game; 1, 2 and 4 change the pace.
  if (eng::InputSystem* input = eng::InputSystem::Instance())
    input->MuteSource([&pace](const eng::InputEvent& e) {
      if (e.type != eng::InputEventType::KeyDown) return;
      if (e.key == eng::Key::Alpha1) pace(1);
      if (e.key == eng::Key::Alpha2) pace(2);
      if (e.key == eng::Key::Alpha4) pace(4);
    });
  ReplayPlayer* player =
      engine.AddSubsystem(std::make_unique<ReplayPlayer>(engine, replay, options.screenshots));

  try {
    if (const std::string error = content::ContentError(); !error.empty())
      throw std::runtime_error("cannot use the content: " + error);
    content::RegisterAll();
    // The forced fault belongs to the recording: without the same probe the player would report
    // that the recorded fault did not happen.
    AddFaultProbe(h.faultAt);
    eng::SceneManager::LoadScene(scenes::kStartUp);
    while (!engine.quitRequested()) engine.Tick();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gearstrike: %s\n", e.what());
    // The pinned clock outlasts the loop, so it is released on both ways out, here and after
    // normal play.
    eng::Clock::SetNowForTesting(std::nullopt);
    return 1;
  }
  eng::Clock::SetNowForTesting(std::nullopt);
  if (!player->divergence().empty()) {
    std::fprintf(stderr, "gearstrike: replay diverges at %s\n", player->divergence().c_str());
    return 1;
  }
  // Something other than the player asked the engine to quit before the last recorded frame, so
  // the rest was not checked and this does not count as alike.
  if (!player->done()) {
    std::fprintf(stderr, "gearstrike: replay stopped at frame %lld of %lld\n",
                 static_cast<long long>(eng::Time::frameCount()), static_cast<long long>(replay.lastFrame));
    return 1;
  }
  std::printf("gearstrike: replay played %lld frames alike (%d states checked%s)\n",
              static_cast<long long>(replay.lastFrame), player->checked(),
              player->faultsSeen() > 0
                  ? fmt::format(", the recorded fault came again: {}", player->lastFault()).c_str()
                  : "");
  if (!replay.endReason.empty())
    std::printf("gearstrike: the recording ended there: %s\n", replay.endReason.c_str());
  return 0;
}

}  // namespace gs::app
