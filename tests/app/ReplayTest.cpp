// Recording a run with --record, playing it back with --replay, and the bug bundle of a fault: the
// executable as a tester runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ReplayFormat.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace gs::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game with this environment (a data and config folder of the test's own) and arguments.
ExeRun Gearstrike(const std::string& args, const fs::path& home) {
  return RunProgram("HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / "data").string() +
                    "' XDG_CONFIG_HOME='" + (home / "config").string() + "' SDL_AUDIODRIVER=dummy '" +
                    GS_GEARSTRIKE_EXE + "' " + args);
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<json> Lines(const fs::path& p) {
  std::vector<json> out;
  std::istringstream in(ReadAll(p));
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

void WriteLines(const fs::path& p, const std::vector<json>& lines) {
  std::ofstream out(p, std::ios::binary);
  for (const json& j : lines) out << j.dump() << "\n";
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = ReadAll(e.path());
  return out;
}

int64_t DivergenceFrame(const std::string& out) {
  const std::string tag = "replay diverges at frame ";
  const size_t at = out.find(tag);
  if (at == std::string::npos) return -1;
  return std::strtoll(out.c_str() + at + tag.size(), nullptr, 10);
}

// The word after `tag` (up to white space).
std::string After(const std::string& out, const std::string& tag) {
  const size_t at = out.find(tag);
  if (at == std::string::npos) return "";
  const size_t from = at + tag.size();
  return out.substr(from, out.find_first_of(" \n", from) - from);
}

// One bot battle recorded from a save of its own, shared by the tests that change it.
class RecordedBattle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sHome = new TempDir;
    const fs::path data = sHome->path() / "player";
    // A save that exists before the recording starts: the replay must start from these bytes.
    const ExeRun first =
        Gearstrike("--headless --autoplay 1 --seed 4 --data-dir '" + data.string() + "'", sHome->path());
    ASSERT_EQ(first.code, 0) << first.out;
    const ExeRun rec = Gearstrike("--headless --autoplay 1 --seed 3 --data-dir '" + data.string() +
                                      "' --record '" + Recording().string() + "'",
                                  sHome->path());
    ASSERT_EQ(rec.code, 0) << rec.out;
  }
  static void TearDownTestSuite() {
    delete sHome;
    sHome = nullptr;
  }
  static fs::path Recording() { return sHome->path() / "battle.jsonl"; }
  static TempDir* sHome;
};
TempDir* RecordedBattle::sHome = nullptr;

TEST(Replay, AThreeBattleRunWithMergesPurchasesAndPanelsReplaysToTheSameStates) {
  TempDir home;
  const fs::path data = home.path() / "bot";
  const fs::path file = home.path() / "run.jsonl";
  const ExeRun rec =
      Gearstrike("--headless --autoplay 3 --seed 5 --data-dir '" + data.string() + "' --report '" +
                     (home.path() / "report.json").string() + "' --record '" + file.string() + "'",
                 home.path());
  ASSERT_EQ(rec.code, 0) << rec.out;
  const json report = json::parse(ReadAll(home.path() / "report.json"));
  // What the run must have held for the replay to prove anything.
  ASSERT_GT(report["merges"].get<int>(), 0);
  ASSERT_GT(report["videosPaid"].get<int>(), 0);  // the win panel's offer and its video panel
  bool bought = false;
  int64_t coins = -1;
  for (const json& line : Lines(file)) {
    if (!line.contains("state")) continue;
    const int64_t now = line["state"]["coins"].get<int64_t>();
    if (coins >= 0 && now < coins) bought = true;  // coins only go down in the shop
    coins = now;
  }
  ASSERT_TRUE(bought) << "the bot bought nothing";

  // The player's own data folder must come out of the replay as it went in.
  fs::create_directories(home.path() / "data" / "gearstrike" / "Save");
  std::ofstream(home.path() / "data" / "gearstrike" / "Save" / "Account.dat") << "the player's own save";
  const auto before = Snapshot(home.path() / "data");
  const ExeRun play = Gearstrike("--replay '" + file.string() + "' --headless", home.path());
  EXPECT_EQ(play.code, 0) << play.out;
  EXPECT_NE(play.out.find("alike"), std::string::npos) << play.out;
  EXPECT_EQ(Snapshot(home.path() / "data"), before);
}

// A tap one frame late, or one frame of another length: the replay names the first state that
// differs. Cut just before that frame the same file still plays alike, so no earlier state differed.
TEST_F(RecordedBattle, AnEventMovedOrAStepChangedStopsAtTheFirstDifferingState) {
  const std::vector<json> lines = Lines(Recording());
  // The battle's start: the last press before the units first move while the board and the coins
  // hold (merges and purchases change the units too, but never without the board or the coins).
  const json* last = nullptr;
  int64_t moving = -1, moving_from = -1;
  for (const json& l : lines) {
    if (!l.contains("state")) continue;
    const json& s = l["state"];
    if (last && moving < 0 && s["units"] != (*last)["state"]["units"] &&
        s["board"] == (*last)["state"]["board"] && s["coins"] == (*last)["state"]["coins"]) {
      moving = l["f"];
      moving_from = (*last)["f"];
    }
    last = &l;
  }
  ASSERT_GT(moving, 0);
  size_t start_tap = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].contains("f") && lines[i]["f"].get<int64_t>() < moving && lines[i].contains("in"))
      for (const json& e : lines[i]["in"])
        if (e["k"] == "down") start_tap = i;
  ASSERT_GT(start_tap, 0u);

  struct Case {
    const char* what;
    int64_t changed;  // frame of the change
    std::vector<json> file;
  };
  std::vector<Case> cases;
  {  // the start tap's press one frame later
    std::vector<json> f = lines;
    const int64_t at = f[start_tap]["f"];
    json moved = f[start_tap];
    moved.erase("state");
    json kept = json::array(), press = json::array();
    for (const json& e : moved["in"]) (e["k"] == "down" ? press : kept).push_back(e);
    f[start_tap]["in"] = kept;
    if (kept.empty()) f[start_tap].erase("in");
    if (f[start_tap + 1]["f"] == at + 1) {
      json in = press;
      for (const json& e : f[start_tap + 1].value("in", json::array())) in.push_back(e);
      f[start_tap + 1]["in"] = in;
    } else {
      f.insert(f.begin() + static_cast<std::ptrdiff_t>(start_tap) + 1, json{{"f", at + 1}, {"in", press}});
    }
    cases.push_back({"moved press", at, f});
  }
  {  // one frame of the marching battle twice as long
    std::vector<json> f = lines;
    const int64_t at = moving_from + 7;
    size_t i = 0;
    while (i < f.size() && !(f[i].contains("f") && f[i]["f"].get<int64_t>() >= at)) ++i;
    if (i < f.size() && f[i]["f"] == at)
      f[i]["dt"] = 2.0 / 30.0;
    else
      f.insert(f.begin() + static_cast<std::ptrdiff_t>(i), json{{"f", at}, {"dt", 2.0 / 30.0}});
    cases.push_back({"longer step", at, f});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path changed = sHome->path() / "changed.jsonl";
    WriteLines(changed, c.file);
    const ExeRun play = Gearstrike("--replay '" + changed.string() + "' --headless", sHome->path());
    EXPECT_EQ(play.code, 1) << play.out;
    const int64_t at = DivergenceFrame(play.out);
    ASSERT_GE(at, c.changed) << play.out;
    EXPECT_EQ(at % app::kHashEvery, 0) << play.out;
    EXPECT_NE(play.out.find("units' positions or health differ"), std::string::npos) << play.out;

    std::vector<json> cut;
    for (const json& l : c.file)
      if (!l.contains("end") && (!l.contains("f") || l["f"].get<int64_t>() < at)) cut.push_back(l);
    cut.push_back({{"end", at - 1}, {"why", "cut"}});
    WriteLines(changed, cut);
    const ExeRun before = Gearstrike("--replay '" + changed.string() + "' --headless", sHome->path());
    EXPECT_EQ(before.code, 0) << before.out;
  }
}

// The recording's save is stored encrypted: played with another saveKey it would be a new account
// from the first frame, so the replay says which key it needs and plays nothing.
TEST_F(RecordedBattle, ASaveThatDoesNotOpenWithTheLocalKeyIsNamedBeforeAnythingPlays) {
  bool opens = false;
  for (const json& l : Lines(Recording()))
    if (l.contains("file") && l["file"] == "Save/Account.dat") opens = l.value("opens", false);
  EXPECT_TRUE(opens);

  TempDir other;
  fs::create_directories(other.path() / "config" / "gearstrike");
  std::ofstream(other.path() / "config" / "gearstrike" / "settings.json") << R"({"saveKey": "Other123"})";
  const ExeRun play = Gearstrike("--replay '" + Recording().string() + "' --headless", other.path());
  EXPECT_EQ(play.code, 2) << play.out;
  EXPECT_NE(play.out.find("its Save/Account.dat does not open with this game's saveKey"), std::string::npos)
      << play.out;
  EXPECT_EQ(play.out.find("diverges"), std::string::npos) << play.out;
}

TEST(Replay, DamagedOrNewerFilesGiveOneClearError) {
  const std::string header =
      R"({"gearstrikeReplay":1,"game":"0.1.0","seed":3,"step":0.03333333333333333,"timeScale":1,)"
      R"("clock":"20260601120000","screen":[540,960],"window":false,"autoplay":0,"dev":false,"faultAt":0,)"
      R"("settings":{}})"
      "\n";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "r.jsonl:1: not a gearstrike replay (the file is empty)"},
      {"PK\x03\x04 zip bytes\n", "r.jsonl:1: not a gearstrike replay"},
      {R"({"save":1})", "r.jsonl:1: not a gearstrike replay (no 'gearstrikeReplay' format)"},
      {R"({"gearstrikeReplay":2,"game":"9.0"})",
       "r.jsonl:1: written by a newer game (replay format 2; this game reads format 1)"},
      {R"({"gearstrikeReplay":1,"game":"0.1.0"})", "r.jsonl:1: 'seed' is missing"},
      {header + R"({"f":5,"in":[{"k":"down","x":0.5)", "r.jsonl:2: not a JSON object (the file is damaged)"},
      {header + R"({"f":5,"in":[{"k":"pinch","x":0.5,"y":0.5}]})", "r.jsonl:2: unknown input event 'pinch'"},
      {header + R"({"f":5,"in":[{"k":"keydown","key":"Menu"}]})", "r.jsonl:2: unknown key 'Menu'"},
      {header + R"({"f":5,"in":[{"k":"down","x":1e300,"y":0.5}]})", "r.jsonl:2: 'x' is out of range"},
      {header + R"({"f":5,"dt":-1})", "r.jsonl:2: 'dt' is out of range"},
      {header + R"({"f":10})"
                "\n"
                R"({"f":9})",
       "r.jsonl:3: frame 9 does not come after frame 10"},
      {header + R"({"file":"../../.bashrc","bytes":""})",
       "r.jsonl:2: '../../.bashrc' is not a data folder file"},
      {header + R"({"file":"Save/a/b","bytes":""})", "r.jsonl:2: 'Save/a/b' is not a data folder file"},
      {header + R"({"file":"prefs.json","bytes":"not*base64"})",
       "r.jsonl:2: the bytes of 'prefs.json' are not Base64"},
      {header + R"({"f":3})"
                "\n"
                R"({"file":"prefs.json","bytes":""})",
       "r.jsonl:3: a stored file after the first frame"},
      {header + R"({"f":3,"state":{"units":"0","board":"","coins":"many","level":1,"scene":""}})",
       "r.jsonl:2: 'coins' is not a whole number"},
      {header + R"({"end":4,"why":"quit"})"
                "\n"
                R"({"f":5})",
       "r.jsonl:3: a line after the end line"},
      {header + R"({"zoom":1})", "r.jsonl:2: a line of an unknown kind"},
  };
  for (const Case& c : cases) {
    const app::ReplayRead read = app::ParseReplay(c.text, "r.jsonl");
    EXPECT_FALSE(read.replay.has_value()) << c.text;
    EXPECT_EQ(read.error.substr(0, c.error.size()), c.error) << c.text;
  }

  // The executable says so and plays nothing; the player's folder is not even created.
  TempDir home;
  std::ofstream(home.path() / "r.jsonl") << header << R"({"f":5,"in":[{"k":"pinch"}]})"
                                         << "\n";
  const ExeRun run =
      Gearstrike("--replay '" + (home.path() / "r.jsonl").string() + "' --headless", home.path());
  EXPECT_EQ(run.code, 2) << run.out;
  EXPECT_NE(run.out.find("r.jsonl:2: unknown input event 'pinch'"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(home.path() / "data"));
}

TEST(Replay, EveryKindOfLineWritesAndReadsBackAlike) {
  app::Replay r;
  r.header.seed = 18446744073709551615ull;
  r.header.clock = "20261225101500";
  r.header.window = true;
  r.header.settings = {{"ads", {{"fillRate", 0.25}}}};
  r.files = {{"prefs.json", "{\"k\":1}", false}, {"Save/Account", std::string("\0\xff bytes", 8), true}};
  app::ReplayFrame a;
  a.frame = 7;
  a.step = 0.041237;
  a.input = {{eng::InputEventType::PointerDown, eng::PointerKind::Mouse, 0, 0.25, 1.0 / 3.0, eng::Key::None},
             {eng::InputEventType::PointerMove, eng::PointerKind::Touch, -5, -0.1, 1.2, eng::Key::None},
             {eng::InputEventType::PointerUp, eng::PointerKind::Mouse, 1, 0.5, 0.5, eng::Key::None},
             {eng::InputEventType::KeyDown, eng::PointerKind::Mouse, 0, 0, 0, eng::Key::Escape},
             {eng::InputEventType::KeyUp, eng::PointerKind::Mouse, 0, 0, 0, eng::Key::F12}};
  a.faults = {"Probe on 'x' threw in Update: \xff"};
  a.state = app::ReplayState{"00ff", "103:101,104:0", -3, 12, "Stage_Battle"};
  std::string text = app::HeaderLine(r.header) + "\n";
  for (const auto& f : r.files) text += app::FileLine(f) + "\n";
  text += app::FrameLine(a, r.header.step) + "\n" + app::EndLine(9, "quit") + "\n";

  const app::ReplayRead read = app::ParseReplay(text, "r.jsonl");
  ASSERT_TRUE(read.replay) << read.error;
  const app::Replay& back = *read.replay;
  EXPECT_EQ(back.header.seed, r.header.seed);
  EXPECT_EQ(back.header.clock, r.header.clock);
  EXPECT_EQ(back.header.settings, r.header.settings);
  ASSERT_EQ(back.files.size(), 2u);
  EXPECT_EQ(back.files[1].bytes, r.files[1].bytes);
  EXPECT_FALSE(back.files[0].opens);
  EXPECT_TRUE(back.files[1].opens);
  ASSERT_EQ(back.frames.size(), 1u);
  const app::ReplayFrame& b = back.frames[0];
  EXPECT_EQ(b.step, a.step);
  ASSERT_EQ(b.input.size(), a.input.size());
  for (size_t i = 0; i < a.input.size(); ++i) {
    EXPECT_EQ(b.input[i].type, a.input[i].type);
    EXPECT_EQ(b.input[i].pointer, a.input[i].pointer);
    EXPECT_EQ(b.input[i].id, a.input[i].id);
    EXPECT_EQ(b.input[i].x, a.input[i].x);  // exactly: a replay must land on the same pixel
    EXPECT_EQ(b.input[i].y, a.input[i].y);
    EXPECT_EQ(b.input[i].key, a.input[i].key);
  }
  EXPECT_EQ(b.state, a.state);
  ASSERT_EQ(b.faults.size(), 1u);
  EXPECT_EQ(back.lastFrame, 9);
  EXPECT_EQ(back.endReason, "quit");
}

TEST(Replay, AForcedFaultLeavesABundleWhoseReplayReachesTheFault) {
  TempDir home;
  const fs::path data = home.path() / "player";
  // No --record and no --verbose: the bundle comes from what every run keeps in memory.
  const ExeRun run = Gearstrike(
      "--headless --frames 100 --dev --fault-at 100 --data-dir '" + data.string() + "'", home.path());
  EXPECT_EQ(run.code, 0) << run.out;
  const fs::path bundle = After(run.out, "bug bundle ");
  ASSERT_FALSE(bundle.empty()) << run.out;
  EXPECT_EQ(bundle.parent_path(), data / "bugs");
  EXPECT_NE(run.out.find("forced fault at frame 100"), std::string::npos) << run.out;

  const std::string settings = ReadAll(bundle / "settings.txt");
  EXPECT_NE(settings.find("saveKey = ***"), std::string::npos) << settings;
  EXPECT_NE(settings.find("ads.fillRate = 0.9"), std::string::npos) << settings;
  EXPECT_EQ(settings.find("GrStrk08"), std::string::npos) << settings;
  const std::string log = ReadAll(bundle / "log.txt");
  EXPECT_NE(log.find("f100 [error] "), std::string::npos) << log;
  EXPECT_NE(log.find("forced fault at frame 100"), std::string::npos) << log;
  for (const auto& e : fs::directory_iterator(data / "Save"))
    EXPECT_EQ(ReadAll(bundle / "Save" / e.path().filename()), ReadAll(e.path())) << e.path();

  const ExeRun play =
      Gearstrike("--replay '" + (bundle / "replay.jsonl").string() + "' --headless", home.path());
  EXPECT_EQ(play.code, 0) << play.out;
  EXPECT_NE(play.out.find("played 100 frames alike"), std::string::npos) << play.out;
  EXPECT_NE(play.out.find("the recorded fault came again: "), std::string::npos) << play.out;
  EXPECT_NE(play.out.find("forced fault at frame 100"), std::string::npos) << play.out;
}

// A save that cannot be written (its staging file's name is taken by a folder) fails at every
// try: the run leaves one bundle for it, not one per retry, and the bundle's replay plays alike.
TEST(Replay, ASaveThatKeepsFailingLeavesOneBundle) {
  TempDir home;
  const fs::path data = home.path() / "player";
  fs::create_directories(data / "Save" / "Account.dat.tmp");
  const ExeRun run = Gearstrike("--headless --frames 200 --data-dir '" + data.string() + "'", home.path());
  EXPECT_NE(run.out.find("save failed"), std::string::npos) << run.out;
  std::vector<fs::path> bundles;
  for (const auto& e : fs::directory_iterator(data / "bugs")) bundles.push_back(e.path());
  ASSERT_EQ(bundles.size(), 1u) << run.out;
  EXPECT_EQ(After(run.out, "bug bundle "), bundles[0].string()) << run.out;
  EXPECT_NE(ReadAll(bundles[0] / "about.txt").find("what: a save failed: Account.dat: "), std::string::npos);
  EXPECT_NE(ReadAll(bundles[0] / "log.txt").find("[critical] save failed"), std::string::npos);

  const ExeRun play =
      Gearstrike("--replay '" + (bundles[0] / "replay.jsonl").string() + "' --headless", home.path());
  EXPECT_EQ(play.code, 0) << play.out;
  EXPECT_NE(play.out.find("alike"), std::string::npos) << play.out;
}

}  // namespace
}  // namespace gs::test
