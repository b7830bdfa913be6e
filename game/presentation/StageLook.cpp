#include "game/presentation/StageLook.h"

#include <array>

namespace gs {
namespace {

constexpr eng::Color Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

// Sky colours match the stage table of the layouts file; light follows each chapter's palette.
const std::array<StageLook, 5> kLooks{{
    // Grass: clear daylight.
    {Hex(0x9ED6F5), {0.47f, 0.50f, 0.56f, 1}, {0.80f, 0.77f, 0.68f, 1}, {0.35f, -0.85f, 0.40f}, 60, 160},
    // Desert: hot, high sun, warm bounce light from the sand.
    {Hex(0xF6D9A0), {0.56f, 0.50f, 0.42f, 1}, {0.88f, 0.78f, 0.60f, 1}, {0.20f, -0.95f, 0.25f}, 55, 150},
    // Snow: overcast, soft and bright, the fog closer in.
    {Hex(0xB9D3EA), {0.58f, 0.62f, 0.70f, 1}, {0.62f, 0.66f, 0.72f, 1}, {0.30f, -0.80f, 0.50f}, 40, 120},
    // Lava: red glow from below the horizon, dark ambient.
    {Hex(0x7A2B1E), {0.42f, 0.27f, 0.24f, 1}, {0.90f, 0.50f, 0.32f, 1}, {-0.45f, -0.60f, 0.65f}, 50, 140},
    // Neon: night, cool blue moonlight.
    {Hex(0x141A33), {0.26f, 0.29f, 0.46f, 1}, {0.50f, 0.56f, 0.85f, 1}, {0.40f, -0.75f, -0.50f}, 50, 150},
}};

}  // namespace

const StageLook& ChapterLook(std::string_view chapter) {
  if (chapter.size() == 2 && chapter[0] == '0' && chapter[1] >= '1' && chapter[1] <= '5')
    return kLooks[static_cast<size_t>(chapter[1] - '1')];
  return kLooks[0];
}

}  // namespace gs
