#pragma once
// The chart of team kinds, opened after a win that unlocked a new kind. For now it shows the
// newcomer's name and picture; the chart's entries come with its art.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/rewards/GetTeamPanel.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace gs {

class UnlockTeamPanel : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Text> mTitleText;               // the newcomer's name
  eng::Ref<eng::Image> mTeamIcon;               // and its picture
  std::vector<TeamCardFace> mTeamFaceList;      // names and pictures by team id
  eng::Ref<eng::Button> mBackButton;
  int mShownTeamID = 0;

  void UnlockTeam(int team_id);
  void OnClickBack();
  bool isShowing() const;
};

}  // namespace gs
