#pragma once
// PNG output for screenshots and test images.
#include <string>

#include "engine/render/RenderTypes.h"

namespace eng::gfx {

// False when the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

}  // namespace eng::gfx
