#pragma once
// Body and fall-mark colours of the battle's units. A "material" here is a colour plus the shading
// kind a MeshRenderer draws it with; units copy the value, so no material object is shared.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "game/core/GameTypes.h"

namespace gs {

struct RobotMaterial {
  eng::Color mColor{1, 1, 1, 1};
  eng::gfx::MaterialKind mKind = eng::gfx::MaterialKind::Lit;
  bool operator==(const RobotMaterial&) const = default;
};

class ColorManager : public eng::Component {
 public:
  static ColorManager* mInstance;
  ColorManager();
  ~ColorManager() override;
  bool WantsUpdates() const override { return false; }

  // Enemy body colours in RobotColorType order; its length bounds BattleTable::mEnemyColor.
  std::vector<RobotMaterial> mEnemyMaterial;
  // Fall mark of the player's units (the player's side is blue).
  RobotMaterial mPlayerDotMaterial;
  // Fall mark per enemy colour, at least as long as mEnemyMaterial.
  std::vector<RobotMaterial> mEnemyDotMaterial;

  // The shipped palette, also used when no ColorManager exists (tests, tools).
  static eng::Color EnemyColor(RobotColorType type);
  static eng::Color PlayerBodyColor();
  // Clamped to the palette: a bad index gives red rather than reading past the list.
  const RobotMaterial& EnemyMaterial(int index) const;
  const RobotMaterial& EnemyDotMaterial(int index) const;

  // What a unit takes at its start step: from the instance when there is one, else the palette.
  static RobotMaterial BodyMaterialFor(int enemy_color);
  static RobotMaterial DotMaterialFor(int enemy_color);
  static RobotMaterial PlayerDotMaterial();
};

}  // namespace gs
