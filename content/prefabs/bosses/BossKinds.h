#pragma once
// The boss kinds the game can build, one entry per class a boss kind of formations.json may name
// in its "class": the component it is, the figure and motion it wears, its walking pace and the
// template fields only that class has. A layout naming a class that is not here is a content error
// (BossData), so no boss is ever built as another.
#include <span>
#include <string_view>

#include "content/prefabs/bosses/BossFigures.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
namespace gs {
class BossBase;
}

namespace gs::content {

struct BossKind {
  std::string_view mClass;  // "BossMetalon", …, "RobotGolem"
  BossLook mLook;           // figure and motion
  float mWalkSpeed;         // metres per second: its force over mass and drag
  BossBase* (*mAddClass)(eng::GameObject* go);
  // The class's own template fields (strike points, effects) on the built figure; `scale` is the
  // boss's size.
  void (*mWire)(BossBase* boss, const BossRig& rig, eng::Transform* root, float scale);
};

std::span<const BossKind> AllBossKinds();
// Null when no kind has that class.
const BossKind* FindBossKind(std::string_view class_name);

}  // namespace gs::content
