#pragma once
// Puts each battle's field together: the stage object and the enemy layout of the coming level
// (from the resources "Stage/" + stage name and "Enemy/" + enemy name), every placeholder of the
// layout replaced by a real unit, and the player's teams rebuilt from the save. After the battle
// ReleaseBattle destroys what was built.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace gs {

// A unit template that can stand in an enemy layout: placeholders named mName become an instance
// of the unit template at the resource path mRobot.
struct RobotEnemyTemplate {
  std::string mName;
  std::string mRobot;
};

class BattleBuilder : public eng::Component {
 public:
  eng::Ref<eng::Transform> mSceneRoot;  // the stage goes under it
  eng::Ref<eng::Transform> mEnemyRoot;  // the enemy layout goes under it
  eng::Ref<eng::GameObject> mSceneObject;
  eng::Ref<eng::GameObject> mEnemyObject;
  bool mIsDebug = false;  // developer setting: build neither stage nor enemies
  std::vector<RobotEnemyTemplate> mRobotEnemyList;
  bool WantsUpdates() const override { return false; }

  void BuildBattle();
  void InitEnemy();
  // The unit template (resource path) of the first entry named exactly `robot_name`; null for none.
  const std::string* GetRobotEnemy(const std::string& robot_name) const;
  void ReleaseBattle();
  void AddBoss();

  int bossCount() const { return mBossCount; }
  // Placeholders or paths the last build could not resolve (each also logged).
  int skippedCount() const { return mSkipped; }

  // The three boss layouts AddBoss cycles through.
  static const char* BossLayout(int index);

 private:
  eng::GameObject* Place(const std::string& path, eng::Transform* root);
  int mBossCount = 0;
  int mSkipped = 0;
};

}  // namespace gs
