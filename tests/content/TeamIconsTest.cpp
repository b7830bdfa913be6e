// Every kind's team icon has its own picture, not one head on discs of different colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "content/prefabs/panels/CardLook.h"
#include "content/prefabs/ui/TeamPictures.h"

namespace {

// Pixels that stand out from the kind's disc colour: the drawing on the disc, whatever its colour.
std::vector<bool> Drawing(int kind) {
  const std::vector<uint8_t> rgba = gs::content::DrawTeamIcon(kind);
  const eng::Color disc = gs::content::panels::KindColor(kind);
  const int n = gs::content::kTeamIconSize;
  EXPECT_EQ(rgba.size(), static_cast<size_t>(n * n * 4));
  std::vector<bool> mask(static_cast<size_t>(n * n));
  for (size_t i = 0; i < mask.size() && i * 4 + 3 < rgba.size(); ++i) {
    // Inside the disc only: its rim is a shade of the kind's colour.
    const float x = (static_cast<float>(i % n) + 0.5f) / n * 2 - 1,
                y = (static_cast<float>(i / n) + 0.5f) / n * 2 - 1;
    if (x * x + y * y > 0.85f * 0.85f) continue;
    const float dr = rgba[i * 4] / 255.0f - disc.r, dg = rgba[i * 4 + 1] / 255.0f - disc.g,
                db = rgba[i * 4 + 2] / 255.0f - disc.b;
    mask[i] = std::sqrt(dr * dr + dg * dg + db * db) > 0.3f;
  }
  return mask;
}

}  // namespace

TEST(TeamIcons, EachKindDrawsItsOwnShape) {
  std::vector<std::vector<bool>> drawings;
  for (int kind = 1; kind <= 7; ++kind) drawings.push_back(Drawing(kind));
  const size_t pixels = drawings[0].size();
  for (size_t a = 0; a < drawings.size(); ++a)
    for (size_t b = a + 1; b < drawings.size(); ++b) {
      size_t differ = 0;
      for (size_t i = 0; i < pixels; ++i) differ += drawings[a][i] != drawings[b][i];
      // A shared head with a small change of prop would differ in a few hundred pixels at most.
      EXPECT_GT(differ, pixels / 12) << "kinds " << a + 1 << " and " << b + 1 << " look alike";
    }
}
