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

// The card sounds of the newcomer's entrance, called by its animation.
class UnLockCardClip : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  void UnLockNew();  // the unlock sound
  void CardBig();    // the card has grown
};

class UnlockTeamPanel : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Text> mTitleText;               // the newcomer's name
  eng::Ref<eng::Image> mTeamIcon;               // and its picture
  std::vector<TeamCardFace> mTeamFaceList;      // names and pictures by team id
  eng::Ref<eng::Button> mBackButton;
  eng::Ref<UnLockCardClip> mCardClip;  // on the newcomer's picture
  int mShownTeamID = 0;

  void UnlockTeam(int team_id);
  void OnClickBack();
  bool isShowing() const;

 private:
  void PresentNewcomer();
};

}  // namespace gs
