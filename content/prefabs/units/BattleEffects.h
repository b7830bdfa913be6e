#pragma once
// The battle stage's effects object: the EffectManager with its particle bursts (five spark
// variants, explosions, coin burst, fireworks …), the projectile and fall-mark pool templates,
// filled to their between-battle sizes, and the ColorManager with the eleven enemy colours.
namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace gs {
class ArcherArrow;
class BomberBomb;
class MagicBall;
class DeadDot;
}  // namespace gs

namespace gs::content {

eng::GameObject* BuildBattleEffects(eng::Transform* parent = nullptr);

// One pool member each, like the templates (also the pools' factories).
ArcherArrow* BuildArrow(eng::Transform* parent, bool chapter2);
BomberBomb* BuildBomb(eng::Transform* parent);
MagicBall* BuildMagicBall(eng::Transform* parent);
DeadDot* BuildDeadDot(eng::Transform* parent);

}  // namespace gs::content
