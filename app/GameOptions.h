#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gs::app {

// What the command line asked for.
struct GameOptions {
  bool headless = false;
  int frames = 0;                // headless: run this many frames, then stop (0: until quit / autoplay ends)
  int autoplay = 0;              // battles the bot plays
  std::optional<uint64_t> seed;  // none: drawn from the system's entropy
  float speed = 1;               // time scale of the windowed game / autoplay
  std::string screenshots;       // folder for PNGs
  std::string tour;              // headless: a screenshot of every screen and panel into this folder
  std::string report;            // autoplay JSON report
  std::string arrowSkill = "random";  // autoplay: how the bot stops the start arrow
  std::string dataDir;
  bool verbose = false;
  bool mute = false;
  bool dev = false;   // developer tools on screen
  bool gles = false;  // draw through OpenGL ES 3.0, the phone's API
  // With dev only: "Account.Key=value" written over the save before the game starts (a player at
  // a later level for screenshots and play-testing).
  std::vector<std::string> saveValues;
  std::string record;   // write the run's replay to this file
  std::string replay;   // play this replay back (then `speed` is the pace of a window replay: 1, 2, 4)
  int64_t faultAt = 0;  // with dev only: a component throws in this frame (tries the bug bundle out)
};

}  // namespace gs::app
