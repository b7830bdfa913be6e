#pragma once
// The card that presents a team handed out outside a merge (a draw, a video, a daily or weekly
// reward, an upgrade, a boss win). The team already stands on the grid, hidden; the card flips
// over to show its picture, name and stars, and the claim button reveals it on the grid. Where
// the giver allows it, one reroll for a rewarded video swaps the team for another kind of the
// same stars, in the same cell.
//
// The card's animator calls back ChangeToFront() when the card turns and OnHideFinish() when the
// hide animation ends. Claim and reroll act once per card shown.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/roster/UiSprite.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace gs {

class RobotTeam;

// What a card shows for a team id: the template's name and its pictures, one per card type.
struct TeamCardFace {
  int mTeamID = 0;
  std::string mTeamName;
  std::vector<UiSprite> mTeamIconSprite;
};

class GetTeamPanel : public eng::Component {
 public:
  // Card types: index into the face lists and into a team's pictures.
  static constexpr int kCardOneStar = 0;      // a one-star team handed out
  static constexpr int kCardBossPreview = 1;  // a one-star team previewed after a boss win
  static constexpr int kCardStars = 2;        // any team of two stars or more

  eng::Ref<eng::Animator> mAnimator;  // triggers "GetTeam", "GetTeam2", "Hide"
  eng::Ref<eng::Image> mTeamIcon;
  eng::Ref<eng::Text> mTeamText;
  eng::Ref<eng::Text> mTeamLevelText;  // "LEVLE " + star
  eng::Ref<eng::Image> mTeamLevelImage;
  std::vector<UiSprite> mTeamLevelSprite;  // one badge per star level, index = star - 1
  // A row of stars on the face, as many as the team has; those past the fifth are red.
  std::vector<eng::Ref<eng::Image>> mStarStrip;
  eng::Color mStarColor{1.0f, 0.84f, 0.2f, 1}, mRedStarColor{1.0f, 0.25f, 0.25f, 1};
  eng::Ref<eng::GameObject> mClaimButton, mReRollButton;
  eng::Ref<RobotTeam> mGetTeam;  // the team on show, standing hidden on the grid
  bool mReroolable = true;
  std::string mWhere = "Draw";                          // source label of the claim; the giver sets it first
  eng::Ref<eng::Image> mCardBgImage;                    // the face in view
  UiSprite mCardFrontSprite;                            // the front shown when the card turns
  std::vector<UiSprite> mCarBgSprite, mCarFrontSprite;  // back and front by card type
  eng::Ref<eng::Image> mVideoPlayIcon, mVideoCoinIcon;
  eng::Ref<eng::Text> mVideoText;
  eng::Ref<eng::GameObject> mVideoWaitingCircle;
  eng::Ref<eng::Button> mVideoButton;
  eng::Color mVideoFalseColor{203.0f / 255.0f, 203.0f / 255.0f, 203.0f / 255.0f, 1};
  // Name and pictures per team id (the team templates' data); an id missing here shows what
  // the team itself carries, or its id.
  std::vector<TeamCardFace> mTeamCardList;
  eng::Ref<eng::GameObject> mCardFace;  // the team's details, shown once the card has turned

  // Shows the card for a team the caller already placed on the grid. Nothing without a team.
  void GetTeam(RobotTeam* team, bool reroll_enable);
  // Preview of a boss-win team: no team exists yet; the id waits in MainUI.mBossWinTeam.
  void GetTeam(int team_type, int team_star, bool reroll_enable);
  // Back on the main screen: the previewed team goes onto the grid and the claim is offered.
  // False when the board has no room for it: it stays kept in the save and the card goes.
  bool CreateBossWinTeam(int team_id);
  void OnClickGet();
  void OnClickReroll();
  void OnHideFinish();
  void ChangeToFront();
  void UpdateCardType(int card_type, int team_id);

  bool isShowing() const;
  int cardType() const { return mCardType; }
  int shownTeamId() const { return mShownTeamID; }  // 0 when no card was shown yet
  const TeamCardFace* FindFace(int team_id) const;

  void Awake() override;
  void Update() override;

 private:
  void Fill(int team_id, const RobotTeam* team, int picture_index);
  void ShowCard(int star);
  void ApplyReroll(int generation);

  int mCardType = kCardOneStar;
  int mShownTeamID = 0;
  int mCardGeneration = 0;  // grows with every card shown: a late video pays the card it was for
  bool mClaimed = true;     // the card on show has been claimed (or none is on show)
};

}  // namespace gs
