#pragma once
// What the game asks of the platform around it: its name, and going to the background when the
// player presses the device's back key.
#include <string>

namespace eng {

class AppWindow {
 public:
  // "Linux", "Android", "Windows", ... as the platform layer names itself.
  static std::string PlatformName();
  // Minimises the game's window; without one (headless) it is only logged. Never quits.
  // True when a window was minimised.
  static bool MoveTaskToBack();
  static int BackgroundRequests();  // how often it was asked this run (read-outs, tests)
};

}  // namespace eng
