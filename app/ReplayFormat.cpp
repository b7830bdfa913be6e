/*
 * Turns a recorded run into text with one JSON object per line, and reads it back with strict
 * checks. The order is fixed: a header, stored files, frames with rising numbers, then an optional
 * end line. The writers leave out values the reader can fill in, so each writer and its parser
 * must change together. Parsing helpers throw Bad with a reason, and ParseReplay turns it into an
 * error with name and line number. DescribeDifference is the playback side: it words how a
 * recorded state and the present one differ.
 */
#include "app/ReplayFormat.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <system_error>

#include "engine/core/io/AtomicFile.h"
#include "engine/crypto/Base64.h"

namespace gs::app {

namespace {

using nlohmann::json;

// Limits that keep a hostile file from taking the machine: far above any real run.
constexpr uintmax_t kMaxFileBytes = 512ull << 20;
constexpr size_t kMaxStoredFiles = 64;
// Applied to each stored file by itself, through the length of its Base64 text, not to their sum.
constexpr size_t kMaxStoredBytes = 16u << 20;
constexpr size_t kMaxEventsPerFrame = 4096;
constexpr size_t kMaxFaultsPerFrame = 64;
constexpr int64_t kMaxFrame = 1'000'000'000;
constexpr double kMaxStep = 3600;
constexpr double kMaxPosition = 1000;  // the pointer may leave the window a little

// Indexed by the numeric value of eng::Key, so the order must follow that enum. The names go into
// the files: renaming one makes recordings that use it unreadable.
constexpr std::array<const char*, eng::kKeyCount> kKeyNames = {
    "None",  "Escape", "Return", "Space",     "Backspace",  "Tab",         "Left",
    "Right", "Up",     "Down",   "LeftShift", "RightShift", "LeftControl", "RightControl",
    "A",     "B",      "C",      "D",         "E",          "F",           "G",
    "H",     "I",      "J",      "K",         "L",          "M",           "N",
    "O",     "P",      "Q",      "R",         "S",          "T",           "U",
    "V",     "W",      "X",      "Y",         "Z",          "0",           "1",
    "2",     "3",      "4",      "5",         "6",          "7",           "8",
    "9",     "F1",     "F2",     "F3",        "F4",         "F5",          "F6",
    "F7",    "F8",     "F9",     "F10",       "F11",        "F12"};
// Missing initialisers become null pointers, so a table shorter than kKeyCount ends in null and
// stops the build. A wrong order is not noticed.
static_assert(kKeyNames.back() != nullptr, "a key without a name");

// These words are part of the file format. KindOf compares against them, so writing and reading
// share one spelling.
const char* KindName(eng::InputEventType t) {
  switch (t) {
    case eng::InputEventType::PointerDown:
      return "down";
    case eng::InputEventType::PointerUp:
      return "up";
    case eng::InputEventType::PointerMove:
      return "move";
    case eng::InputEventType::PointerCancel:
      return "cancel";
    case eng::InputEventType::KeyDown:
      return "keydown";
    case eng::InputEventType::KeyUp:
      return "keyup";
  }
  return "move";
}

std::optional<eng::InputEventType> KindOf(std::string_view s) {
  using T = eng::InputEventType;
  // A new event type must be added to this list as well as to KindName, or it can be written but
  // not read back.
  for (T t : {T::PointerDown, T::PointerUp, T::PointerMove, T::PointerCancel, T::KeyDown, T::KeyUp})
    if (s == KindName(t)) return t;
  return std::nullopt;
}

bool IsKey(eng::InputEventType t) {
  return t == eng::InputEventType::KeyDown || t == eng::InputEventType::KeyUp;
}

// Indent -1 keeps the object on one line, which the line-based reader relies on; line breaks
// inside texts come out escaped. Invalid UTF-8 is replaced instead of throwing in the middle of a
// recording.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

json StateJson(const ReplayState& s) {
  return {{"units", s.units}, {"board", s.board}, {"coins", s.coins}, {"level", s.level}, {"scene", s.scene}};
}

// Reading: every problem is thrown as the reason of the line being read.
struct Bad {
  // Holds the reason alone; ParseReplay catches it and puts the file name and line number in
  // front.
  std::string reason;
};

const json& Need(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) throw Bad{fmt::format("'{}' is missing", key)};
  return *it;
}

// Reads a whole number within lo..hi, both included. A value written as 5.0 is a float to the JSON
// library and is refused. hi must not be negative, since it is also compared as unsigned.
int64_t Int(const json& v, const char* what, int64_t lo, int64_t hi) {
  if (!v.is_number_integer()) throw Bad{fmt::format("'{}' is not a whole number", what)};
  // Tested before the cast: 18446744073709551615 would otherwise turn into -1 and pass wherever lo
  // is negative.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi))
    throw Bad{fmt::format("'{}' is out of range", what)};
  const int64_t i = v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
  if (i < lo || i > hi) throw Bad{fmt::format("'{}' is out of range", what)};
  return i;
}

double Number(const json& v, const char* what, double lo, double hi) {
  if (!v.is_number()) throw Bad{fmt::format("'{}' is not a number", what)};
  const double d = v.get<double>();
  // NaN compares false with both bounds, so the range test alone would let it through.
  if (!std::isfinite(d) || d < lo || d > hi) throw Bad{fmt::format("'{}' is out of range", what)};
  return d;
}

std::string String(const json& v, const char* what, size_t max = 4096) {
  if (!v.is_string()) throw Bad{fmt::format("'{}' is not a text", what)};
  std::string s = v.get<std::string>();
  // The limit counts bytes, not characters.
  if (s.size() > max) throw Bad{fmt::format("'{}' is too long", what)};
  return s;
}

bool Bool(const json& v, const char* what) {
  if (!v.is_boolean()) throw Bad{fmt::format("'{}' is not true or false", what)};
  return v.get<bool>();
}

ReplayHeader ParseHeader(const json& j) {
  ReplayHeader h;
  h.format = static_cast<int>(Int(Need(j, "gearstrikeReplay"), "gearstrikeReplay", 1, 1'000'000));
  // Checked before the other fields, so a file from a newer format gets this message and not a
  // complaint about some field that changed.
  if (h.format > kReplayFormat)
    throw Bad{fmt::format("written by a newer game (replay format {}; this game reads format {})", h.format,
                          kReplayFormat)};
  h.game = String(Need(j, "game"), "game", 64);
  const json& seed = Need(j, "seed");
  // Int() stops at the signed 64-bit maximum, while a seed may use all 64 bits, so it is checked
  // here without an upper limit.
  if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<int64_t>() >= 0))
    throw Bad{"'seed' is not a whole number"};
  h.seed = seed.get<uint64_t>();
  // The step must be above zero, or virtual time would stand still; the time scale may be 0.
  h.step = Number(Need(j, "step"), "step", 1e-6, kMaxStep);
  h.timeScale = Number(Need(j, "timeScale"), "timeScale", 0, 100);
  h.clock = String(Need(j, "clock"), "clock", 14);
  if (h.clock.size() != 14 || h.clock.find_first_not_of("0123456789") != std::string::npos)
    throw Bad{"'clock' is not a yyyyMMddHHmmss moment"};
  const json& screen = Need(j, "screen");
  if (!screen.is_array() || screen.size() != 2) throw Bad{"'screen' is not [width, height]"};
  h.width = static_cast<int>(Int(screen[0], "screen", 1, 16384));
  h.height = static_cast<int>(Int(screen[1], "screen", 1, 16384));
  h.window = Bool(Need(j, "window"), "window");
  h.autoplay = static_cast<int>(Int(Need(j, "autoplay"), "autoplay", 0, 1'000'000));
  h.dev = Bool(Need(j, "dev"), "dev");
  h.faultAt = Int(Need(j, "faultAt"), "faultAt", 0, kMaxFrame);
  const json& settings = Need(j, "settings");
  if (!settings.is_object()) throw Bad{"'settings' is not an object"};
  // Only the outer shape is checked; the settings inside are passed on as they are.
  h.settings = settings;
  return h;
}

ReplayEvent ParseEvent(const json& e) {
  if (!e.is_object()) throw Bad{"an input event is not an object"};
  const std::string kind = String(Need(e, "k"), "k", 32);
  const std::optional<eng::InputEventType> type = KindOf(kind);
  if (!type) throw Bad{fmt::format("unknown input event '{}'", kind)};
  ReplayEvent out;
  out.type = *type;
  if (IsKey(*type)) {
    const std::string name = String(Need(e, "key"), "key", 32);
    // Starts at 1 so that the text "None" matches nothing and is reported as unknown. Key::None
    // therefore serves as the "not found" mark below.
    for (int k = 1; k < eng::kKeyCount; ++k)
      if (name == kKeyNames[static_cast<size_t>(k)]) out.key = static_cast<eng::Key>(k);
    if (out.key == eng::Key::None) throw Bad{fmt::format("unknown key '{}'", name)};
    return out;
  }
  out.x = Number(Need(e, "x"), "x", -kMaxPosition, kMaxPosition);
  out.y = Number(Need(e, "y"), "y", -kMaxPosition, kMaxPosition);
  // The presence of "touch" is what makes the pointer a touch, and it wins over "button". With
  // neither, the event keeps its default id, because FrameLine leaves out button 0.
  if (auto t = e.find("touch"); t != e.end()) {
    out.pointer = eng::PointerKind::Touch;
    out.id =
        static_cast<int>(Int(*t, "touch", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  } else if (auto b = e.find("button"); b != e.end()) {
    out.id = static_cast<int>(Int(*b, "button", 0, 2));
  }
  return out;
}

// Once a state is present, all five of its fields are required. The units and board texts are not
// interpreted here; they are only compared later.
ReplayState ParseState(const json& s) {
  if (!s.is_object()) throw Bad{"'state' is not an object"};
  ReplayState out;
  out.units = String(Need(s, "units"), "units", 64);
  out.board = String(Need(s, "board"), "board", 4096);
  out.coins = Int(Need(s, "coins"), "coins", std::numeric_limits<int64_t>::min(),
                  std::numeric_limits<int64_t>::max());
  out.level = Int(Need(s, "level"), "level", std::numeric_limits<int64_t>::min(),
                  std::numeric_limits<int64_t>::max());
  out.scene = String(Need(s, "scene"), "scene", 256);
  return out;
}

ReplayFrame ParseFrame(const json& j) {
  ReplayFrame f;
  // Frame numbers start at 1; ParseReplay checks that they rise.
  f.frame = Int(Need(j, "f"), "f", 1, kMaxFrame);
  // Without "dt" the step stays empty, which stands for the header's step. Unlike that one, a
  // single frame's step may be 0.
  if (auto it = j.find("dt"); it != j.end()) f.step = Number(*it, "dt", 0, kMaxStep);
  if (auto it = j.find("in"); it != j.end()) {
    if (!it->is_array()) throw Bad{"'in' is not a list"};
    // The count is checked before any event is parsed, so an overlong list costs no further work.
    if (it->size() > kMaxEventsPerFrame) throw Bad{"too many input events in one frame"};
    for (const json& e : *it) f.input.push_back(ParseEvent(e));
  }
  if (auto it = j.find("faults"); it != j.end()) {
    if (!it->is_array() || it->size() > kMaxFaultsPerFrame) throw Bad{"'faults' is not a short list"};
    for (const json& e : *it) f.faults.push_back(String(e, "faults"));
  }
  if (auto it = j.find("state"); it != j.end()) f.state = ParseState(*it);
  return f;
}

}  // namespace

// Decides which names a recording may carry: prefs.json, or one plain file directly under Save/.
// "Save/a_1.json" passes. "Save/a/b" fails on the second slash and "Save/.." on the leading dot,
// so an accepted name cannot climb out of the folder it is joined to.
bool IsReplayFileName(std::string_view name) {
  if (name == "prefs.json") return true;
  constexpr std::string_view kSave = "Save/";
  if (name.substr(0, kSave.size()) != kSave) return false;
  const std::string_view leaf = name.substr(kSave.size());
  if (leaf.empty() || leaf.size() > 128 || leaf.front() == '.') return false;
  for (char c : leaf)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '_' || c == '-'))
      return false;
  return true;
}

// The field names must match those ParseHeader asks for, as it requires every one of them. The
// JSON object sorts its keys, so the order here is not the order in the file, and the reader looks
// for "gearstrikeReplay" by name rather than by position.
std::string HeaderLine(const ReplayHeader& h) {
  json j = {{"gearstrikeReplay", h.format},
            {"game", h.game},
            {"seed", h.seed},
            {"step", h.step},
            {"timeScale", h.timeScale},
            {"clock", h.clock},
            {"screen", {h.width, h.height}},
            {"window", h.window},
            {"autoplay", h.autoplay},
            {"dev", h.dev},
            {"faultAt", h.faultAt},
            {"settings", h.settings}};
  return Dump(j);
}

std::string FileLine(const ReplayFile& file) {
  const auto* p = reinterpret_cast<const uint8_t*>(file.bytes.data());
  json j = {{"file", file.name},
            {"bytes", eng::Base64::Encode(std::span<const uint8_t>(p, file.bytes.size()))}};
  // Written only when true; a missing "opens" leaves the reader's default in place.
  if (file.opens) j["opens"] = true;
  return Dump(j);
}

// Writes only what this frame has, so a frame without input, faults or state stays short.
// header_step must be the step in the same recording's header, because a missing "dt" refers to
// it.
std::string FrameLine(const ReplayFrame& f, double header_step) {
  json j = {{"f", f.frame}};
  // The comparison is exact on purpose: with a header step of 0.02, a frame of 0.02 has no "dt"
  // and one of 0.025 gets "dt":0.025. Rounding here would change the step on playback.
  if (f.step && *f.step != header_step) j["dt"] = *f.step;
  if (!f.input.empty()) {
    json in = json::array();
    for (const ReplayEvent& e : f.input) {
      json o = {{"k", KindName(e.type)}};
      if (IsKey(e.type)) {
        o["key"] = kKeyNames[static_cast<size_t>(e.key)];
      } else {
        o["x"] = e.x;
        o["y"] = e.y;
        // A touch id is written even when it is 0, since the field itself tells a touch from a
        // mouse. Button 0 is implied by the absence of both fields.
        if (e.pointer == eng::PointerKind::Touch)
          o["touch"] = e.id;
        else if (e.id != 0)
          o["button"] = e.id;
      }
      in.push_back(std::move(o));
    }
    j["in"] = std::move(in);
  }
  if (!f.faults.empty()) j["faults"] = f.faults;
  if (f.state) j["state"] = StateJson(*f.state);
  return Dump(j);
}

std::string EndLine(int64_t frame, const std::string& reason) {
  return Dump({{"end", frame}, {"why", reason}});
}

// Makes one pass over the text and stops at the first problem, returning an error and no replay.
// An end line is not required: a recording that breaks off after a complete line still loads, with
// its last listed frame as lastFrame.
ReplayRead ParseReplay(std::string_view text, std::string_view name) {
  ReplayRead out;
  Replay r;
  size_t line_no = 0;
  bool header = false;
  bool ended = false;
  bool in_frames = false;
  // Holds the highest frame number so far. Starting from 0 fits frame numbers that begin at 1, and
  // lets a run end at frame 0 with no frames.
  int64_t last = 0;
  size_t pos = 0;
  try {
    while (pos < text.size()) {
      size_t eol = text.find('\n', pos);
      // The last line may lack its line break. pos then moves one past the end of the text, which
      // also ends the loop.
      if (eol == std::string_view::npos) eol = text.size();
      std::string_view line = text.substr(pos, eol - pos);
      pos = eol + 1;
      ++line_no;
      // Accepts files whose line ends were changed to CR LF.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Blank lines are skipped but already counted, so the line number in an error matches what
      // an editor shows.
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
      // The final false turns parse exceptions off: broken JSON comes back as a discarded value
      // and gets its own message below.
      const json j = json::parse(line.begin(), line.end(), nullptr, false);
      if (j.is_discarded() || !j.is_object()) {
        throw Bad{header ? "not a JSON object (the file is damaged)"
                         : "not a gearstrike replay (the first line is not a JSON object)"};
      }
      if (!header) {
        if (!j.contains("gearstrikeReplay"))
          throw Bad{"not a gearstrike replay (no 'gearstrikeReplay' format)"};
        r.header = ParseHeader(j);
        header = true;
        continue;
      }
      if (ended) throw Bad{"a line after the end line"};
      if (j.contains("file")) {
        // Files describe the data folder before play starts, so all of them must be known before
        // the first frame.
        if (in_frames) throw Bad{"a stored file after the first frame"};
        if (r.files.size() >= kMaxStoredFiles) throw Bad{"too many stored files"};
        ReplayFile f;
        f.name = String(j["file"], "file", 256);
        if (!IsReplayFileName(f.name)) throw Bad{fmt::format("'{}' is not a data folder file", f.name)};
        // Without this, two entries could claim the same file and the later one would quietly
        // decide its contents.
        for (const ReplayFile& seen : r.files)
          if (seen.name == f.name) throw Bad{fmt::format("'{}' is stored twice", f.name)};
        // Base64 takes 4 characters for 3 bytes, so the 16 MiB limit becomes 16777216 / 3 * 4 + 4
        // = 22369624 characters. The text is measured before it is decoded.
        const std::string b64 = String(Need(j, "bytes"), "bytes", kMaxStoredBytes / 3 * 4 + 4);
        std::optional<std::vector<uint8_t>> bytes = eng::Base64::Decode(b64);
        if (!bytes) throw Bad{fmt::format("the bytes of '{}' are not Base64", f.name)};
        f.bytes.assign(bytes->begin(), bytes->end());
        if (auto it = j.find("opens"); it != j.end()) f.opens = Bool(*it, "opens");
        r.files.push_back(std::move(f));
      } else if (j.contains("f")) {
        in_frames = true;
        ReplayFrame f = ParseFrame(j);
        // Numbers must rise but may leave gaps: 3 then 7 is accepted, 7 then 7 is not.
        if (f.frame <= last) throw Bad{fmt::format("frame {} does not come after frame {}", f.frame, last)};
        last = f.frame;
        r.frames.push_back(std::move(f));
      } else if (j.contains("end")) {
        const int64_t end = Int(j["end"], "end", 0, kMaxFrame);
        // The end may share the last listed frame's number, or lie later when the frames in
        // between had nothing to write.
        if (end < last) throw Bad{fmt::format("the end (frame {}) comes before frame {}", end, last)};
        last = end;
        r.endReason = String(Need(j, "why"), "why", 256);
        // An empty reason is replaced, so a replay with an end line has a non-empty endReason.
        if (r.endReason.empty()) r.endReason = "ended";
        ended = true;
      } else {
        throw Bad{"a line of an unknown kind"};
      }
    }
    // Also reached when the text holds nothing but blank lines.
    if (!header) throw Bad{"not a gearstrike replay (the file is empty)"};
  } catch (const Bad& bad) {
    out.error = fmt::format("{}:{}: {}", name, std::max<size_t>(line_no, 1), bad.reason);
    return out;
  } catch (const json::exception& e) {
    out.error = fmt::format("{}:{}: {}", name, std::max<size_t>(line_no, 1), e.what());
    return out;
  }
  r.lastFrame = last;
  out.replay = std::move(r);
  return out;
}

ReplayRead ReadReplay(const std::filesystem::path& path) {
  std::error_code ec;
  // The size is asked for before reading, so an oversized file is refused without being loaded.
  // The error_code form reports a missing file through ec instead of throwing.
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return {std::nullopt, path.string() + ": cannot be read (" + ec.message() + ")"};
  if (size > kMaxFileBytes) return {std::nullopt, path.string() + ": too large for a replay"};
  std::optional<std::string> text = eng::ReadFile(path);
  if (!text) return {std::nullopt, path.string() + ": cannot be read"};
  return ParseReplay(*text, path.string());
}

namespace {

// Splits at commas: "203:0,204:5" gives "203:0" and "204:5". An empty board gives no cells, and a
// trailing comma adds none. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> Cells(std::string_view board) {
  std::vector<std::string_view> out;
  while (!board.empty()) {
    const size_t comma = board.find(',');
    out.push_back(board.substr(0, comma));
    board = comma == std::string_view::npos ? std::string_view() : board.substr(comma + 1);
  }
  return out;
}

// The first cell that differs: "cell 203 holds 102, recorded 0".
std::string BoardDifference(std::string_view recorded, std::string_view now) {
  const std::vector<std::string_view> a = Cells(recorded), b = Cells(now);
  const auto cell = [](std::string_view c) { return c.substr(0, c.find(':')); };
  const auto team = [](std::string_view c) {
    const size_t colon = c.find(':');
    return colon == std::string_view::npos ? std::string_view() : c.substr(colon + 1);
  };
  // Both lists are walked by position. Recorded "203:0,204:5" against "203:102,204:5" differs at
  // once and gives "board: cell 203 holds team 102, recorded 0". A cell absent from the list
  // counts as locked.
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
    // The recorded list ran out first: "1:0" against "1:0,2:0" reports cell 2 as open.
    if (i >= a.size()) return fmt::format("board: cell {} is open, recorded locked", cell(b[i]));
    if (i >= b.size() || cell(a[i]) != cell(b[i]))
      return fmt::format("board: cell {} is locked, recorded open", cell(a[i]));
    return fmt::format("board: cell {} holds team {}, recorded {}", cell(a[i]), team(b[i]), team(a[i]));
  }
  // Reached when the texts differ but their cells do not, as with a trailing comma.
  return "board differs";
}

}  // namespace

// Returns an empty text when all five fields agree, so the result also serves as the test for
// equality. Otherwise every differing field adds a part, joined with "; ", for example "level 4,
// recorded 3; coins 50, recorded 80".
std::string DescribeDifference(const ReplayState& recorded, const ReplayState& now) {
  std::string out;
  const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : "; ") + part; };
  if (now.scene != recorded.scene) add(fmt::format("scene '{}', recorded '{}'", now.scene, recorded.scene));
  if (now.level != recorded.level) add(fmt::format("level {}, recorded {}", now.level, recorded.level));
  if (now.coins != recorded.coins) add(fmt::format("coins {}, recorded {}", now.coins, recorded.coins));
  if (now.board != recorded.board) add(BoardDifference(recorded.board, now.board));
  // Units are compared as one text, so this cannot say which unit differs or by how much.
  if (now.units != recorded.units) add("units' positions or health differ");
  return out;
}

}  // namespace gs::app
