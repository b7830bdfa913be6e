#pragma once
// The team catalogue: one template per team id, the kinds the player has unlocked (with the
// weighted draw of a kind), and the lists of the teams that exist in the scene. The grid places
// what this catalogue creates; the battle starts and releases the teams on these lists.
//
// Team templates are object templates registered with eng::Resources (conventionally under
// "Team/<id>"); an id without a template creates nothing and every caller copes with none.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/battle/RobotTeam.h"
#include "game/core/TeamCounts.h"

namespace gs {

class BossBase;

// One entry of the catalogue: the team id it stands for and the resource path of its template.
struct RobotTeamTemplate {
  int mTeamID = 101;
  std::string mPath;
};

class RobotTeamManager : public eng::Component, public TeamCounts {
 public:
  static RobotTeamManager* mInstance;
  RobotTeamManager();
  ~RobotTeamManager() override;

  // Set by the scene; looked up by id, first match wins.
  std::vector<RobotTeamTemplate> mTeamTemplateList;
  // Every player team this catalogue created and that was not released: the teams on the grid,
  // and during a battle the fighting ones. May hold destroyed entries until ClearNullTeamInBattle.
  TeamList mTeamInBattleList;
  TeamList mEnemyTeamInBattleList;            // enemy teams of the current battle
  std::vector<eng::Ref<BossBase>> mBossList;  // bosses and champions of the current battle
  // Level-1 ids of the unlocked kinds in unlock order; never empty. Saved as Account.UnLockTeam.
  std::vector<int> mUnlockTeam{101};
  // Two equal teams merge only while their level is below this; a lucky draw never exceeds it.
  // 7: two five-star teams make a six-star one and two six-stars a seven-star (docs/content.md).
  int mLevelMaxLimit = 7;
  float mLastChangeTeamTime = 0;  // battle bookkeeping
  int mChangeTeamCount = 1;

  // Catalogue entries for every template registered under `prefix` whose last path segment is a
  // team id ("Team/203" → 203), in ascending id order.
  static std::vector<RobotTeamTemplate> TemplatesUnder(std::string_view prefix);
  // The template path of an id, or null when the catalogue has none.
  const RobotTeamTemplate* FindTemplate(int team_id) const;

  // A new instance of the id's template under this object, local scale 1, appended to
  // mTeamInBattleList; neither positioned nor activated. None when there is no template.
  RobotTeam* GetRobotTeam(int team_id);
  // A new level-1 team of a kind drawn by weight, created as GetRobotTeam does but keeping the
  // template's scale.
  RobotTeam* GetARobotTeam();
  // A level-1 id drawn from mUnlockTeam with the configured weights (mUnitGetPercent).
  int GetUnlockRobotTeam() const;
  // The draw itself: weight i belongs to entry i by position; r is uniform in 0..sum inclusive
  // and the first entry whose running total reaches r wins. Missing or negative weights count 0.
  static int DrawUnlockedTeam(const std::vector<int>& unlock_team, const std::vector<int>& weights);

  // Replaces mUnlockTeam from Account.UnLockTeam when the save holds it. Damaged entries (not a
  // level-1 id of a known kind, repeated) are skipped and logged; with no good entry the list
  // stays as it was.
  void ReadUnlockRobotTeam();
  // Appends a level-1 id unless present, writes Account.UnLockTeam and saves the account file.
  void UnLockRobotTeam(int team_id);
  // What Account.UnLockTeam holds for the current list ("101,201,301").
  std::string GetUnlockTeamString() const;
  // All seven kinds unlocked.
  bool IsAllUnlock() const;
  // Drops destroyed teams from mTeamInBattleList, last to first.
  void ClearNullTeamInBattle();

  // Battle operations; defined with the battle (RobotTeamManagerBattle.cpp).
  void StartBattle();
  void ReleaseBattle();
  void BossRegist(BossBase* boss);
  void EnemyTeamRegist(RobotTeam* team);
  void TeamChangeTarget();
  // Number of enemy units in the current battle: the sum of the enemy teams' unit lists (dead
  // units included). Feeds the stage money and the prices.
  int GetEnemyNumber() const override;
  int LevelMaxLimit() const override { return mLevelMaxLimit; }

 private:
  RobotTeam* CreateTeam(int team_id, bool reset_scale);
};

}  // namespace gs
