/*
 * Reads and writes PNG files through the stb libraries, whose code is compiled into this source by
 * the defines before their includes. Pixels are tightly packed rows of four bytes each, top to
 * bottom in memory order.
 */
#include "engine/render/ImageIo.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_WINDOWS_UTF8
#include <stb_image.h>

namespace eng::gfx {

glm::vec4 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
  const uint8_t* p =
      &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

bool WritePng(const std::string& path, const Image& image) {
  // A buffer shorter than its dimensions claim is refused, since stb would read past its end.
  if (image.empty() ||
      image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return false;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    spdlog::warn("cannot write PNG '{}'", path);
    return false;
  }
  return true;
}

std::optional<Image> ReadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb deliver four channels whatever the file holds, so the copy below
  // can rely on w * h * 4 bytes.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) return std::nullopt;
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace eng::gfx
