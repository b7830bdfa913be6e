#pragma once
// What a platform backend (the SDL window) implements to feed the input system. The input system
// polls it once per frame, before anything else of the frame runs.
#include <vector>

#include "engine/input/InputEvent.h"

namespace eng {

class InputSource {
 public:
  // Detaches itself from the input system, so a backend torn down first leaves nothing dangling.
  virtual ~InputSource();
  // Appends every event that happened since the last call, oldest first.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
};

}  // namespace eng
