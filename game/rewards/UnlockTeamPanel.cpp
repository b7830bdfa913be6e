#include "game/rewards/UnlockTeamPanel.h"

#include <fmt/format.h>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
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

void UnlockTeamPanel::UnlockTeam(int team_id) {
  mShownTeamID = team_id;
  gameObject()->SetActive(true);
  const TeamCardFace* face = nullptr;
  for (const TeamCardFace& f : mTeamFaceList)
    if (f.mTeamID == team_id) face = &f;
  // A kind the list does not know still gets a name rather than a bare number.
  if (eng::Text* t = mTitleText.Get()) t->SetText(face ? face->mTeamName : fmt::format("Team {}", team_id));
  if (eng::Image* icon = mTeamIcon.Get()) {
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
    if (clip) clip->CardBig();
    return;
  }
  eng::Transform* t = icon->transform();
  t->SetLocalScale(eng::Vec3(0.3f, 0.3f, 1));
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
  if (!isShowing()) return;
  gameObject()->SetActive(false);
  MainUIHub* ui = MainUIHub::Current();
  if (!ui) return;
  ui->SetMainPanelShown(true);
  ui->UpdateMainPanelInfo();
  if (BattleTable* bt = BattleTable::mInstance; bt && bt->mUnlockChapter02Level == bt->mLevel) ui->CheckCource();
}

}  // namespace gs
