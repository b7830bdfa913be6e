/*
 * Turns an enemy colour index or the player's side into a colour plus shading kind for bodies and
 * fall marks. The constructor fills the object's lists from a fixed palette and registers it as
 * the current instance. The static material lookups read those lists while an instance exists and
 * compute their answer from the palette otherwise, so edits to the lists have no effect once the
 * instance is gone.
 */
#include "game/battle/ColorManager.h"

#include <algorithm>
#include <array>

namespace gs {

ColorManager* ColorManager::mInstance = nullptr;

namespace {

// The position in this list is the colour index, so reordering it recolours units; the first entry
// is also the fallback.
constexpr std::array<eng::Color, kEnemyColorCount> kEnemyPalette{{
    {0.86f, 0.18f, 0.16f, 1},  // red
    {0.96f, 0.82f, 0.16f, 1},  // yellow
    {0.18f, 0.42f, 0.92f, 1},  // blue
    {0.22f, 0.70f, 0.26f, 1},  // green
    {0.96f, 0.52f, 0.12f, 1},  // orange
    {0.58f, 0.24f, 0.80f, 1},  // purple
    {0.14f, 0.14f, 0.16f, 1},  // black
    {0.94f, 0.94f, 0.92f, 1},  // white
    {0.50f, 0.52f, 0.54f, 1},  // gray
    {0.76f, 0.79f, 0.84f, 1},  // silver
    {0.95f, 0.72f, 0.20f, 1},  // golden
}};

constexpr eng::Color kPlayerBody{0.16f, 0.56f, 0.96f, 1};

// Marks are the body colour pressed into the ground: darker and flat.
eng::Color DotOf(const eng::Color& c) { return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 0.85f}; }

}  // namespace

ColorManager::ColorManager() {
  mInstance = this;
  for (int i = 0; i < kEnemyColorCount; ++i) {
    const eng::Color c = kEnemyPalette[static_cast<size_t>(i)];
    mEnemyMaterial.push_back({c, eng::gfx::MaterialKind::Lit});
    // Both lists grow together, so one index fits body and mark. Red's mark becomes 0.516, 0.108,
    // 0.096 at alpha 0.85.
    mEnemyDotMaterial.push_back({DotOf(c), eng::gfx::MaterialKind::Flat});
  }
  mPlayerDotMaterial = {DotOf(kPlayerBody), eng::gfx::MaterialKind::Flat};
}

ColorManager::~ColorManager() {
  // A newer manager may have taken over the pointer, and that one must survive the older one's
  // end.
  if (mInstance == this) mInstance = nullptr;
}

eng::Color ColorManager::EnemyColor(RobotColorType type) {
  const int i = std::clamp(static_cast<int>(type), 0, kEnemyColorCount - 1);
  return kEnemyPalette[static_cast<size_t>(i)];
}

eng::Color ColorManager::PlayerBodyColor() { return kPlayerBody; }

const RobotMaterial& ColorManager::EnemyMaterial(int index) const {
  static const RobotMaterial fallback{kEnemyPalette[0], eng::gfx::MaterialKind::Lit};
  // The lists are public and may be emptied; std::clamp with an upper bound of -1 would be
  // undefined, so this test comes first.
  if (mEnemyMaterial.empty()) return fallback;
  return mEnemyMaterial[static_cast<size_t>(
      std::clamp(index, 0, static_cast<int>(mEnemyMaterial.size()) - 1))];
}

const RobotMaterial& ColorManager::EnemyDotMaterial(int index) const {
  static const RobotMaterial fallback{DotOf(kEnemyPalette[0]), eng::gfx::MaterialKind::Flat};
  if (mEnemyDotMaterial.empty()) return fallback;
  return mEnemyDotMaterial[static_cast<size_t>(
      std::clamp(index, 0, static_cast<int>(mEnemyDotMaterial.size()) - 1))];
}

RobotMaterial ColorManager::BodyMaterialFor(int enemy_color) {
  if (mInstance) return mInstance->EnemyMaterial(enemy_color);
  return {EnemyColor(static_cast<RobotColorType>(std::clamp(enemy_color, 0, kEnemyColorCount - 1))),
          eng::gfx::MaterialKind::Lit};
}

RobotMaterial ColorManager::DotMaterialFor(int enemy_color) {
  if (mInstance) return mInstance->EnemyDotMaterial(enemy_color);
  return {DotOf(EnemyColor(static_cast<RobotColorType>(std::clamp(enemy_color, 0, kEnemyColorCount - 1)))),
          eng::gfx::MaterialKind::Flat};
}

RobotMaterial ColorManager::PlayerDotMaterial() {
  if (mInstance) return mInstance->mPlayerDotMaterial;
  return {DotOf(kPlayerBody), eng::gfx::MaterialKind::Flat};
}

}  // namespace gs
