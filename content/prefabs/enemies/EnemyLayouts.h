#pragma once
// Enemy layouts "Enemy/<formation>" for every formation of formations.json, and the unit templates
// their placeholders name. A layout's teams are RobotTeamEnemy objects on the layer "AI"; each
// team holds placeholders named "U" + unit id ("U203") where its units will stand. Boss
// formations put the boss in a team of its own at the boss's place; the three developer layouts
// ("stage_polygen_metalon", "stage_fire_demon", "stage_polygen_golem") hold a ready boss instead
// of a placeholder.
//
// Layout coordinates (x across, z toward the enemy) become field coordinates (-z, 0, x): the
// enemy side lies at negative x and marches toward +x.
#include <string>
#include <vector>

#include "content/prefabs/enemies/FormationData.h"
#include "engine/core/Math.h"
#include "game/battle/BattleBuilder.h"

namespace eng {
class GameObject;
}

namespace gs::content {

eng::Vec3 LayoutToField(float x, float z);
// The builder's template list: "U<id>" → "EnemyUnit/<id>" for every team unit and boss id.
std::vector<RobotEnemyTemplate> EnemyUnitTemplates();
// Null when formations.json has no such formation.
eng::GameObject* BuildEnemyLayout(const std::string& name);
// A layout of the given formation; unit counts and unit ids come from the roster of `data`.
eng::GameObject* BuildEnemyLayout(const Formation& formation, const FormationData& data);
void RegisterEnemyLayouts();

}  // namespace gs::content
