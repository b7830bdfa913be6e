#pragma once
// The unit catalogue: single units by unit id, or by kind and level, with its own unlock list
// (Account.UnLockUnit). Shaped like the team catalogue.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameTypes.h"
#include "game/roster/RobotUnit.h"

namespace gs {

// One entry of the unit catalogue: what the template is and where it is registered.
struct RobotUnitTemplate {
  int mUnitID = 101;
  RobotUnitType mRobotUnitType = RobotUnitType::warrior;
  int mLevel = 1;
  std::string mPath;
};

class RobotUnitManager : public eng::Component {
 public:
  static RobotUnitManager* mInstance;
  RobotUnitManager();
  ~RobotUnitManager() override;
  bool WantsUpdates() const override { return false; }

  std::vector<RobotUnitTemplate> mUnitDBList;    // set by the scene
  std::vector<eng::Ref<RobotUnit>> mBattleUnit;  // instances created here
  std::vector<int> mUnlockUnit{101};

  // First template with that id (or kind and level), instantiated under this object and
  // appended to mBattleUnit; none without a template.
  RobotUnit* GetRobotUnit(int robot_id);
  RobotUnit* GetRobotUnit(RobotUnitType unit_type, int level);
  // An entry of mUnlockUnit picked uniformly, created as GetRobotUnit(int).
  RobotUnit* GetARobotUnit();
  // As the team catalogue's, with mUnlockUnit and Account.UnLockUnit.
  void ReadUnlockRobotUnit();
  void UnLockRobotUnit(int robot_id);

 private:
  RobotUnit* Create(const RobotUnitTemplate* entry);
};

}  // namespace gs
