#pragma once
// The battle's content: physics layers, and the objects of the scene "Stage_Battle" that run the
// battle (controller, builder, stage and enemy roots, the pre-battle screen with the start arrow).
//
// Layers: 8 "Player" (the player's teams, units and champions), 9 "AI" (enemy teams, units and
// bosses), 10 "Scenery" (floor and props). Every pair collides; sides are told by layer.
namespace gs {
class BattleManager;
}

namespace gs::content {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kAILayer = 9;
inline constexpr int kSceneryLayer = 10;

void DefineBattleLayers();
// Layers and every "Stage/", "Enemy/", "EnemyUnit/" and "Team/" template; safe to call again.
void RegisterBattleContent();
// Adds the battle objects to the scene being built; returns the controller.
BattleManager* BuildBattleObjects();

}  // namespace gs::content
