#pragma once
// The card that presents a team handed out outside a merge. The team already stands on the grid,
// hidden; the claim button reveals it there. (The card's flip, faces and the reroll offer come with
// the card art.)
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

namespace gs {

class RobotTeam;

class GetTeamPanel : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }

  eng::Ref<eng::Text> mTeamText;
  eng::Ref<eng::Text> mTeamLevelText;  // "LEVLE " + star
  eng::Ref<eng::GameObject> mClaimButton, mReRollButton;
  eng::Ref<RobotTeam> mGetTeam;
  bool mReroolable = true;
  std::string mWhere = "Draw";

  void GetTeam(RobotTeam* team, bool reroll_enable);
  // Preview of a boss-win team: no team exists yet; the id waits in MainUI.mBossWinTeam.
  void GetTeam(int team_type, int team_star, bool reroll_enable);
  void CreateBossWinTeam(int team_id);
  void OnClickGet();
  bool isShowing() const;

 private:
  void Fill(int team_id, const std::string& name);
};

}  // namespace gs
