#pragma once
// The window's events as the input system's source: the left mouse button (and the first touch)
// as the pointer, Escape (and a phone's back button) as the back key, keys the developer tools
// read. Closing the window asks the engine to quit after the frame; a size change is handed to
// `onResize` with the new drawable size in pixels. Pointer positions are drawable pixels with
// the origin at the bottom-left. Only for the window backend (SDL's event queue).
#include <functional>
#include <vector>

#include "engine/input/InputSource.h"

namespace eng {

class WindowInput final : public InputSource {
 public:
  using ResizeFn = std::function<void(int width, int height)>;
  explicit WindowInput(ResizeFn onResize);
  void PollEvents(std::vector<InputEvent>& out) override;

 private:
  ResizeFn mOnResize;
};

// Lets go of the windowing system once the window is gone (the last thing a windowed run does).
void ShutDownWindowSystem();

}  // namespace eng
