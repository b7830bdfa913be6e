#pragma once
// The chart of team kinds, opened after a win that unlocked a new kind. For now it names the
// newcomer; the chart's entries come with its art.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace gs {

class UnlockTeamPanel : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Text> mTitleText;
  eng::Ref<eng::Button> mBackButton;
  int mShownTeamID = 0;

  void UnlockTeam(int team_id);
  void OnClickBack();
  bool isShowing() const;
};

}  // namespace gs
