/*
 * Shows the chart for one newly unlocked team id and hides the main panel until the player goes
 * back. UnlockTeam activates the panel, fires the animator trigger, relights the entries after the
 * first, fills in name and picture and then starts the entrance. The lit state comes from the team
 * manager's unlocked list, or from the account for the chapter entry. OnClickBack undoes the panel
 * switch and refreshes the main panel.
 */
#include "game/rewards/UnlockTeamPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/rewards/MainUIHub.h"

namespace gs {

void UnLockCardClip::UnLockNew() {
  if (AudioManager* m = AudioManager::mInstance) AudioManager::PlayUi(m->mUnLockCard);
}
void UnLockCardClip::CardBig() {
  if (AudioManager* m = AudioManager::mInstance) AudioManager::PlayUi(m->mCardBig);
}

bool UnlockTeamPanel::isShowing() const { return gameObject()->activeSelf(); }

namespace {
// The chart's lists are parallel and filled separately, so a short list, a negative index or an
// empty reference gives null and the caller skips that part.
template <class T>
T* At(const std::vector<eng::Ref<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].Get()
                                                             : nullptr;
}
}  // namespace

// Entry 0 and the chapter are answered before the team manager is needed. The others are looked up
// by team id: entry 3 stands for 401, so it is lit once 401 is in mUnlockTeam. Without a manager
// they stay dark.
bool UnlockTeamPanel::IsEntryLit(int entry) const {
  if (entry == 0) return true;
  if (entry == kChapterEntry) return account::Has(key::kUnLockChapter);
  const RobotTeamManager* teams = RobotTeamManager::mInstance;
  if (!teams || entry < 0 || entry > kChapterEntry) return false;
  const std::vector<int>& unlocked = teams->mUnlockTeam;
  return std::find(unlocked.begin(), unlocked.end(), EntryTeamID(entry)) != unlocked.end();
}

void UnlockTeamPanel::LightEntry(int entry, bool lit) {
  const eng::Color tint = lit ? eng::Color(1, 1, 1, 1) : mLockColor;
  if (eng::Image* mask = At(mTeamMaskList, entry)) mask->SetColor(tint);
  if (eng::Image* icon = At(mTeamIconList, entry)) icon->SetColor(tint);
  if (eng::Text* name = At(mTeamNameList, entry)) name->SetColor(tint);
  if (eng::Outline* outline = At(mTeamNameOutlineList, entry)) outline->SetEnabled(lit);
  if (entry != kChapterEntry)
    if (eng::Image* star = At(mTeamStarList, entry)) star->SetColor(tint);
}

void UnlockTeamPanel::UnlockTeam(int team_id) {
  mShownTeamID = team_id;
  gameObject()->SetActive(true);
  if (eng::Animator* a = mAnimator.Get()) a->SetTrigger(std::to_string(team_id));
  // Entry 0, the first kind, is there from the start and keeps the asset's look.
  for (int entry = 1; entry <= kChapterEntry; ++entry) LightEntry(entry, IsEntryLit(entry));
  const TeamCardFace* face = nullptr;
  // The loop runs to the end, so with a repeated team id the last face wins.
  for (const TeamCardFace& f : mTeamFaceList)
    if (f.mTeamID == team_id) face = &f;
  // A kind the list does not know still gets a name rather than a bare number.
  if (eng::Text* t = mTitleText.Get()) t->SetText(face ? face->mTeamName : fmt::format("Team {}", team_id));
  if (eng::Image* icon = mTeamIcon.Get()) {
    // A face without sprites hides the picture, so the one from an earlier showing cannot remain
    // under the new name.
    icon->gameObject()->SetActive(face && !face->mTeamIconSprite.empty());
    if (face && !face->mTeamIconSprite.empty()) face->mTeamIconSprite.front().ApplyTo(icon);
  }
  if (MainUIHub* ui = MainUIHub::Current()) ui->SetMainPanelShown(false);
  PresentNewcomer();
}

// The newcomer's picture pops in: the unlock sound at once, the big-card sound as it has grown.
void UnlockTeamPanel::PresentNewcomer() {
  UnLockCardClip* clip = mCardClip.Get();
  if (clip) clip->UnLockNew();
  eng::Image* icon = mTeamIcon.Get();
  if (!icon) {
    // With no picture there is no growth to wait for, so both sounds are started together.
    if (clip) clip->CardBig();
    return;
  }
  eng::Transform* t = icon->transform();
  t->SetLocalScale(eng::Vec3(0.3f, 0.3f, 1));
  // The callback runs 0.35 seconds later, so it keeps a reference and checks it again instead of
  // holding the bare pointer.
  eng::Ref<UnLockCardClip> clip_ref(clip);
  eng::Tweens::Sequence()
      .Append(eng::Tweens::Scale(t, eng::Vec3(1.15f, 1.15f, 1), 0.35f))
      .AppendCallback([clip_ref] {
        if (UnLockCardClip* c = clip_ref.Get()) c->CardBig();
      })
      .Append(eng::Tweens::Scale(t, eng::Vec3(1, 1, 1), 0.15f))
      .SetTarget(this);
}

void UnlockTeamPanel::OnClickBack() {
  // A second click on a closed panel must not bring the main panel back again.
  if (!isShowing()) return;
  gameObject()->SetActive(false);
  MainUIHub* ui = MainUIHub::Current();
  if (!ui) return;
  ui->SetMainPanelShown(true);
  ui->UpdateMainPanelInfo();
  // CheckCource runs only when the current level is exactly the one that opens chapter two.
  if (BattleTable* bt = BattleTable::mInstance; bt && bt->mUnlockChapter02Level == bt->mLevel)
    ui->CheckCource();
}

}  // namespace gs
