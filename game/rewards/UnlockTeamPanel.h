#pragma once
// The chart of team kinds, opened after a win that unlocked a new kind: the newcomer's name and
// picture on top, below it one entry per kind (lit when unlocked, tinted with the lock colour when
// not) and an eighth for the second chapter; an animation named after the newcomer's id
// presents it on the chart.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/rewards/GetTeamPanel.h"

namespace eng {
class Animator;
class Button;
class Image;
class Outline;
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
  eng::Ref<eng::Text> mTitleText;           // the newcomer's name
  eng::Ref<eng::Image> mTeamIcon;           // and its picture
  std::vector<TeamCardFace> mTeamFaceList;  // names and pictures by team id
  eng::Ref<eng::Button> mBackButton;
  eng::Ref<UnLockCardClip> mCardClip;  // on the newcomer's picture
  int mShownTeamID = 0;

  // The chart, indexed by entry: 0 the first kind (always there), 1..6 the kinds 2..7, 7 the
  // second chapter.
  static constexpr int kChapterEntry = 7;
  eng::Ref<eng::Animator> mAnimator;  // one trigger per kind id, "201" to "701"
  std::vector<eng::Ref<eng::Image>> mTeamMaskList, mTeamIconList;
  std::vector<eng::Ref<eng::Image>> mTeamStarList;  // entries 0 to 6; the chapter has none
  std::vector<eng::Ref<eng::Text>> mTeamNameList;
  std::vector<eng::Ref<eng::Outline>> mTeamNameOutlineList;
  std::vector<eng::Ref<eng::Text>> mTeamLevelList;  // not changed here
  eng::Color mLockColor{0.3f, 0.3f, 0.34f, 1};

  // The team id entry k (1..6) stands for: the one-star team of kind k + 1.
  static int EntryTeamID(int entry) { return 100 * (entry + 1) + 1; }
  // Whether the chart shows entry k lit.
  bool IsEntryLit(int entry) const;

  void UnlockTeam(int team_id);
  void OnClickBack();
  bool isShowing() const;

 private:
  void PresentNewcomer();
  void LightEntry(int entry, bool lit);
};

}  // namespace gs
