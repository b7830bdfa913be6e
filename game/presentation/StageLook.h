#pragma once
// The light and sky of a chapter's stages: Grass (chapter "01"), Desert, Snow, Lava, Neon ("05").
// The sky colour doubles as the fog colour, so the ground fades into the horizon.
#include <string_view>

#include "engine/core/Math.h"

namespace gs {

struct StageLook {
  eng::Color mSky{1, 1, 1, 1};
  eng::Color mAmbient{0.45f, 0.48f, 0.55f, 1};
  eng::Color mLight{0.75f, 0.72f, 0.66f, 1};
  eng::Vec3 mLightDirection{0.35f, -0.85f, 0.4f};  // the way the light travels
  float mFogStart = 60;                            // view distance, metres
  float mFogEnd = 160;
};

// The look of chapter "01" to "05"; any other text gets chapter "01"'s.
const StageLook& ChapterLook(std::string_view chapter);

}  // namespace gs
