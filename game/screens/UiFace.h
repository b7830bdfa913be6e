#pragma once
// A face of a button or switch: a name (what the face means) and the colour it paints the image.
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Image;
}

namespace gs {

struct UiFace {
  std::string name;
  eng::Color color;
};

}  // namespace gs
