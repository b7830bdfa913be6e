#pragma once
// What the ad network shows: a full-screen "video" over everything (a dark backdrop, a little
// animated clip made of shapes and text, a countdown, a progress bar and a skip/close button),
// and the mediation test view. Built of engine UI on the main thread, in the window and headless
// alike, so bots and tests can tap its buttons like a player. The backdrop takes every touch: the
// game below sees none while it shows.
#include <string>

namespace eng {

class AdNetwork;
class GameObject;

class AdVideoOverlay {
 public:
  struct Command {
    enum class Kind { OpenVideo, EndCard, CloseVideo, OpenTestSuite, CloseTestSuite } kind;
    double now = 0;
    double length = 0;  // video seconds (OpenVideo)
    std::string text;   // test view text (OpenTestSuite)
  };

  // Main thread.
  static void Apply(AdNetwork& network, const Command& command);
  // Countdown, progress and the clip's motion at this time.
  static void Refresh(double now);
  // Forgets the overlay (engine shutdown; its objects go with the scenes).
  static void Destroy();

  // For bots and tests: the overlay's objects while shown, else null.
  static GameObject* VideoRoot();
  static GameObject* CloseButton();
  static GameObject* TestSuiteRoot();
  static GameObject* TestSuiteCloseButton();
  static std::string CountdownText();
};

}  // namespace eng
