#pragma once
// A replay file: JSON lines (docs/replays.md). The first line names the run (game version, seed,
// frame step, clock, screen, the settings that change play), then the data folder's files as they
// were stored, then one line for each frame that had something: its own frame step (window runs),
// the input it applied, a fault it caught, the state at its end. The reader takes any bytes: a
// damaged file, a newer format or a value out of range gives one clear error with the line.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace gs::app {

inline constexpr int kReplayFormat = 1;
inline constexpr int kHashEvery = 30;  // frames between state checks

// Positions are fractions of the screen (0..1, bottom-left origin), so a recording reads the same
// at any resolution.
struct ReplayEvent {
  eng::InputEventType type = eng::InputEventType::PointerMove;
  eng::PointerKind pointer = eng::PointerKind::Mouse;
  int id = 0;  // mouse button or finger
  double x = 0, y = 0;
  eng::Key key = eng::Key::None;
};

// The game's state at the end of a frame.
struct ReplayState {
  std::string units;  // hash of every unit's position and health
  std::string board;  // "<cell>:<team>" per unlocked cell (team 0: empty)
  int64_t coins = 0;
  int64_t level = 0;
  std::string scene;
  bool operator==(const ReplayState&) const = default;
};

struct ReplayFrame {
  int64_t frame = 0;
  std::optional<double> step;  // when it is not the header's step
  std::vector<ReplayEvent> input;
  std::vector<std::string> faults;
  std::optional<ReplayState> state;
};

struct ReplayHeader {
  int format = kReplayFormat;
  std::string game;  // version that recorded it
  uint64_t seed = 1;
  double step = 1.0 / 30.0;  // frame step of frames without their own
  double timeScale = 1;
  std::string clock;  // local "yyyyMMddHHmmss" the world clock started at
  int width = 540, height = 960;
  bool window = false;
  int autoplay = 0;     // battles the bot played (0: a person)
  bool dev = false;     // developer tools on
  int64_t faultAt = 0;  // developer's forced fault frame (0: none)
  nlohmann::json settings = nlohmann::json::object();
};

struct ReplayFile {
  std::string name;  // "prefs.json" or "Save/<name>"
  std::string bytes;
  bool opens = false;  // a save the recording game's saveKey opened (a replay needs that key)
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayFile> files;
  std::vector<ReplayFrame> frames;  // frame numbers rising
  int64_t lastFrame = 0;            // the end line's frame, else the last frame line's
  std::string endReason;            // empty when the file stops without an end line (a bug bundle)
};

std::string HeaderLine(const ReplayHeader& header);
std::string FileLine(const ReplayFile& file);
std::string FrameLine(const ReplayFrame& frame, double header_step);
std::string EndLine(int64_t frame, const std::string& reason);

// A name the reader may write into a fresh data folder: "prefs.json", or "Save/" and one plain
// name (letters, digits, '.', '_', '-'; not starting with '.').
bool IsReplayFileName(std::string_view name);

struct ReplayRead {
  std::optional<Replay> replay;
  std::string error;  // "<name>:<line>: <reason>" when replay is empty
};
ReplayRead ParseReplay(std::string_view text, std::string_view name);
ReplayRead ReadReplay(const std::filesystem::path& path);

// The state's differences as a sentence ("coins 120, recorded 100; ..."); empty when equal.
std::string DescribeDifference(const ReplayState& recorded, const ReplayState& now);

}  // namespace gs::app
