#pragma once
// PNG output for screenshots and test images, and reading them back.
#include <optional>
#include <string>

#include "engine/render/RenderTypes.h"

namespace eng::gfx {

// False when the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const Image& image);
// RGBA8 pixels of a PNG file; nothing when the file is missing or not a PNG.
std::optional<Image> ReadPng(const std::string& path);

}  // namespace eng::gfx
