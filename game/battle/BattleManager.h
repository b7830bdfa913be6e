#pragma once
// Runs one battle from the player's tap to its end: grades the start arrow, starts every team 0.8 s
// later, raises the units' turning rate as the fight drags on, orders all teams apart 4 s after
// the tap, and reports the outcome once one side has no living unit.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace gs {

class BattleArrow;
class BattleBuilder;

class BattleManager : public eng::Component {
 public:
  static BattleManager* mInstance;
  BattleManager();
  ~BattleManager() override;

  eng::Ref<BattleBuilder> mBattleBuilder;
  eng::Ref<BattleArrow> mBattleArrow;
  eng::Ref<eng::GameObject> mBattleCanvas;  // pre-battle screen layer holding the arrow
  eng::Ref<eng::GameObject> mDebuCanvas;    // developer layer, hidden at start
  bool mIsBattleStart = false;
  bool mIsBattleFinish = false;
  int mRobotCount = 0;                 // units sent into battles since this controller was created
  float mBattleStartTime = 0;          // game time of the tap, seconds
  float mForceTrunFactor = 10;         // base turning rate of units
  float mCurrentForceTrunFactor = 10;  // read by every unit each frame

  void StartBattle();
  void BattleStart_Fight();
  void BattleFinish(bool is_enemy_all_death, bool is_player_all_death);
  void ReleaseBattle();

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  int cameraUpdateCount() const { return mUpdateCameraFightingTargetCount; }
  // Turning rate after `seconds` since the tap: base * (n * n / 5 + 1), n = whole tens of seconds.
  static float TurnFactorAt(float base, float seconds);

 private:
  int mUpdateCameraFightingTargetCount = 0;
};

}  // namespace gs
