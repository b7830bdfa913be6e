/*
 * Puts a won team on a card, lets the player claim it or swap it once for a video, and then
 * returns to the main panel. Each showing passes through ShowCard, which raises mCardGeneration,
 * and UpdateCardType, which picks the pictures. mClaimed gates the clicks and the hide event, and
 * a preview without a team starts out claimed. A boss win takes two steps: the preview overload of
 * GetTeam stores the id in the hub, and CreateBossWinTeam later binds a real team to the card. The
 * animator events turn the card and switch it off, with direct calls standing in when there is no
 * animator.
 */
#include "game/rewards/GetTeamPanel.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/FlagText.h"
#include "game/core/TeamId.h"
#include "game/rewards/MainUIHub.h"
#include "game/rewards/PendingBossTeam.h"
#include "game/rewards/WinRewards.h"
#include "game/roster/RobotGridManager.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetMsgManager.h"

namespace gs {

namespace {

void SetShown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}

// Gives null for a negative index or one past the end, so callers skip the change and the widget
// keeps the picture it had.
template <class T>
const T* Entry(const std::vector<T>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

// Entry `index` of a picture list, else its first, else none.
const UiSprite* PictureAt(const std::vector<UiSprite>& list, int index) {
  if (const UiSprite* s = Entry(list, index)) return s;
  return list.empty() ? nullptr : &list.front();
}

std::string LevelText(int star) {
  std::string text = "LEVLE ";
  text += std::to_string(star);
  return text;
}

}  // namespace

bool GetTeamPanel::isShowing() const { return gameObject()->activeSelf(); }

void GetTeamPanel::Awake() {
  eng::Ref<GetTeamPanel> self(this);
  // The handlers go through a Ref and test it, so an event that comes after the panel has gone
  // does nothing.
  if (eng::Animator* a = mAnimator.Get()) {
    a->RegisterEvent(
        "ChangeToFront",
        [self] {
          if (GetTeamPanel* p = self.Get()) p->ChangeToFront();
        },
        this);
    a->RegisterEvent(
        "OnHideFinish",
        [self] {
          if (GetTeamPanel* p = self.Get()) p->OnHideFinish();
        },
        this);
  }
}

// The first match wins when an id is listed twice. The pointer leads into mTeamCardList, so it
// must not be kept across a change of that list.
const TeamCardFace* GetTeamPanel::FindFace(int team_id) const {
  for (const TeamCardFace& face : mTeamCardList)
    if (face.mTeamID == team_id) return &face;
  return nullptr;
}

// The face list goes before the team's own data for both picture and name. With neither, the icon
// stays as it was and the name becomes the id in digits. `team` may be null, as it is for a
// preview.
void GetTeamPanel::Fill(int team_id, const RobotTeam* team, int picture_index) {
  const TeamCardFace* face = FindFace(team_id);
  if (eng::Image* icon = mTeamIcon.Get()) {
    if (face) {
      if (const UiSprite* s = PictureAt(face->mTeamIconSprite, picture_index)) s->ApplyTo(icon);
    } else if (team && !team->mTeamIconSprite.empty()) {
      const auto& pics = team->mTeamIconSprite;
      // A team with fewer pictures than card types shows its first one, the same fallback
      // PictureAt gives for the face list.
      const size_t i = picture_index >= 0 && static_cast<size_t>(picture_index) < pics.size()
                           ? static_cast<size_t>(picture_index)
                           : 0;
      icon->SetPicture(pics[i]);
    }
  }
  std::string name = face ? face->mTeamName : (team ? team->mTeamName : std::string());
  if (name.empty()) name = std::to_string(team_id);
  if (eng::Text* t = mTeamText.Get()) t->SetText(name);
  const int star = team_id::Level(team_id);
  if (eng::Text* t = mTeamLevelText.Get()) t->SetText(LevelText(star));
  // Badges count from 0 and stars from 1: three stars take entry 2. A level without an entry
  // leaves the old badge in place.
  if (const UiSprite* badge = Entry(mTeamLevelSprite, star - 1)) badge->ApplyTo(mTeamLevelImage.Get());
  for (size_t i = 0; i < mStarStrip.size(); ++i)
    if (eng::Image* s = mStarStrip[i].Get()) {
      // Six stars switch on images 0 to 5, and image 5, the sixth, gets the red colour. Images
      // past the count are switched off, which clears a longer row left by the card before.
      s->gameObject()->SetActive(static_cast<int>(i) < star);
      s->SetColor(i >= 5 ? mRedStarColor : mStarColor);
    }
}

// The back goes onto the card at once, while the front only waits in mCardFrontSprite until
// ChangeToFront applies it. An unknown card type leaves both as they were.
void GetTeamPanel::UpdateCardType(int card_type, int team_id) {
  mCardType = card_type;
  if (const UiSprite* back = Entry(mCarBgSprite, card_type)) back->ApplyTo(mCardBgImage.Get());
  if (const UiSprite* front = Entry(mCarFrontSprite, card_type)) mCardFrontSprite = *front;
  const RobotTeam* team = mGetTeam.Get();
  // mGetTeam may belong to another id, so its name and pictures serve as a fallback only when the
  // ids match.
  Fill(team_id, team && team->mTeamID == team_id ? team : nullptr, card_type);
}

void GetTeamPanel::ShowCard(int star) {
  // A reroll video started for an earlier card holds the old number, so from here on ApplyReroll
  // turns it away.
  ++mCardGeneration;
  gameObject()->SetActive(true);
  SetShown(mCardFace, false);  // the back is in view until the card turns
  if (eng::Animator* a = mAnimator.Get()) {
    a->SetEnabled(true);
    a->SetTrigger(star <= 1 ? "GetTeam" : "GetTeam2");
  } else {
    ChangeToFront();
  }
}

void GetTeamPanel::GetTeam(RobotTeam* team, bool reroll_enable) {
  if (!team) return;
  const int id = team->mTeamID;
  // Written only when the account has no such entry, so a value already there survives. The two
  // ids are the six-star teams of kinds 1 and 2.
  if (!account::Has(key::kCompensation) && (id == 106 || id == 206)) {
    account::Set(key::kCompensation, flag_text::Text(false));
    account::Save();
  }
  Fill(id, team, 0);
  // Must be set before UpdateCardType below, which reads the team's own pictures through mGetTeam
  // when the face list has none.
  mGetTeam = team;
  // The team keeps its cell but stays out of sight until OnClickGet switches it on again.
  team->gameObject()->SetActive(false);
  mShownTeamID = id;
  mClaimed = false;
  const int star = team_id::Level(id);
  ShowCard(star);
  mReroolable = reroll_enable;
  SetShown(mReRollButton, mReroolable);
  SetShown(mClaimButton, true);
  // OnClickGet shows the main panel again, as does a reroll that ends without a team.
  if (MainUIHub* ui = MainUIHub::Current()) ui->SetMainPanelShown(false);
  UpdateCardType(star <= 1 ? kCardOneStar : kCardStars, id);
}

void GetTeamPanel::GetTeam(int team_type, int team_star, bool) {
  // Kind 2 with 3 stars gives id 203.
  const int id = team_type * 100 + team_star;
  mGetTeam.Reset();
  Fill(id, nullptr, 0);
  mReroolable = false;
  mShownTeamID = id;
  // OnClickGet and OnClickReroll both return early on this flag. CreateBossWinTeam clears it once
  // a team stands on the grid.
  mClaimed = true;  // nothing to claim until the team exists
  ShowCard(team_star);
  SetShown(mReRollButton, false);
  SetShown(mClaimButton, false);
  if (MainUIHub* ui = MainUIHub::Current()) ui->mBossWinTeam = id;
  UpdateCardType(team_star <= 1 ? kCardBossPreview : kCardStars, id);
}

bool GetTeamPanel::CreateBossWinTeam(int team_id) {
  RobotGridManager* grid = RobotGridManager::mInstance;
  // Dropped before the placement because that step saves the account; dropping it afterwards would
  // leave the id in the file beside the placed team. When the placement fails, Remember below
  // writes it back.
  if (grid) pending_boss_team::Forget();  // written with the board by the placement's save
  RobotTeam* team = grid ? grid->AddRobotTeamToGridFroce(team_id) : nullptr;
  if (!team) {
    // No free cell and nothing lower to replace: the reward stays kept until a cell is free, and
    // the preview goes so the main screen can be used to make room.
    pending_boss_team::Remember(team_id);
    mGetTeam.Reset();
    if (isShowing()) gameObject()->SetActive(false);
    return false;
  }
  if (!isShowing()) {
    // The preview is gone (a reload in between): show the card afresh.
    GetTeam(team, false);
    return true;
  }
  // The preview already shows this team's picture and stars, so only the team is bound and the
  // claim opened. The card doesn't flip a second time and its generation stays the same.
  mGetTeam = team;
  if (team) team->gameObject()->SetActive(false);
  mClaimed = false;
  SetShown(mClaimButton, true);
  return true;
}

void GetTeamPanel::OnClickGet() {
  if (!isShowing() || mClaimed) return;
  // Set before anything else, so a second tap during the hide animation ends at the test above.
  mClaimed = true;
  mReroolable = false;
  SetShown(mClaimButton, false);
  SetShown(mReRollButton, false);
  eng::Animator* anim = mAnimator.Get();
  if (anim) anim->SetTrigger("Hide");
  RobotTeam* team = mGetTeam.Get();
  if (team) {
    team->gameObject()->SetActive(true);
    if (eng::Animator* a = team->mAnimator.Get()) a->SetTrigger("ShowUp");
    team->mIsGetOrFuse = true;
  }
  if (MainUIHub* ui = MainUIHub::Current()) {
    ui->SetMainPanelShown(true);
    ui->UpdateMainPanelInfo();
  }
  // Sent before mGetTeam is cleared. A claim whose team has vanished still closes the card and
  // brings back the main panel, but reports nothing.
  if (team)
    telemetry::Send("GetRobot", NetMsgManager::GetStandaMsg() + ";Where:" + mWhere +
                                    fmt::format(";Robot:{}", team->mTeamID));
  mGetTeam.Reset();
  // Without an animator no hide event will come, so the card is switched off directly.
  if (!anim) OnHideFinish();
}

void GetTeamPanel::OnHideFinish() {
  // If a new team's card opens while the old one is still hiding, GetTeam has cleared mClaimed,
  // and the late event leaves the new card on screen.
  if (mClaimed) gameObject()->SetActive(false);
}

void GetTeamPanel::ChangeToFront() {
  // One image serves as both back and front, so the turn is a change of picture at the moment the
  // animation calls for it.
  mCardFrontSprite.ApplyTo(mCardBgImage.Get());
  SetShown(mCardFace, true);
  if (AudioManager* m = AudioManager::mInstance) AudioManager::PlayUi(m->mCarClip);
}

void GetTeamPanel::OnClickReroll() {
  if (!isShowing() || mClaimed || !mReroolable || !mGetTeam) return;
  AdManager* ads = AdManager::mInstance;
  if (!ads) return;
  attribution::SetVideoWhere("Reroll");
  eng::Ref<GetTeamPanel> self(this);
  // Copied at the click: the video may end much later, when another card is up.
  const int generation = mCardGeneration;
  ads->ShowRewardVideo(AdManager::AdPurpose::For_WhatEver, [self, generation] {
    if (GetTeamPanel* p = self.Get()) p->ApplyReroll(generation);
  });
}

void GetTeamPanel::ApplyReroll(int generation) {
  // A video that ends after the card was claimed or replaced pays nothing here.
  if (generation != mCardGeneration || mClaimed || !mReroolable) return;
  RobotTeam* team = mGetTeam.Get();
  RobotGridManager* grid = RobotGridManager::mInstance;
  const RobotTeamManager* teams = RobotTeamManager::mInstance;
  if (!team || !grid || !teams) return;
  const int drawn = teams->GetUnlockRobotTeam();
  const int star = team_id::Level(team->mTeamID);
  // Above one star only the kind of the draw counts: if kind 4 is drawn for a three-star team, the
  // id is 403. A one-star team takes the drawn id as it is.
  const int id = star > 1 ? team_id::Kind(drawn) * 100 + star : drawn;
  RobotTeam* replaced = grid->ChangeARobotTeam(team, id);
  // mGetTeam still refers to the old team here, so an empty Ref means that team was removed during
  // the change. If it is still there, the code below shows it again.
  if (!replaced && !mGetTeam) {
    // The old team went and the new one could not be built: nothing is left to claim.
    mClaimed = true;
    mReroolable = false;
    gameObject()->SetActive(false);
    if (MainUIHub* ui = MainUIHub::Current()) ui->SetMainPanelShown(true);
    return;
  }
  // Passing false closes the reroll for the new card, which limits a handed-out team to one swap.
  // GetTeam also hides the replacement and opens its claim.
  GetTeam(replaced ? replaced : team, false);
}

void GetTeamPanel::Update() {
  // Runs each frame, so the button follows mReroolable wherever it changes; the video offer is
  // refreshed only while a reroll is open.
  SetShown(mReRollButton, mReroolable);
  if (!mReroolable) return;
  RefreshVideoOffer(mVideoButton.Get(), mVideoText.Get(), mVideoCoinIcon.Get(), mVideoPlayIcon.Get(),
                    mVideoWaitingCircle.Get(), mVideoFalseColor);
}

}  // namespace gs
