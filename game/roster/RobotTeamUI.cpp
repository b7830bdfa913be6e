/*
 * Shows, fills, positions and hides the star overlay of a team. Both UpdateUI overloads and
 * MergeTeam lead to the same steps: cancel a pending hide, show the root, set the star pictures
 * and project the world position onto the screen. The delayed hide is a tween sequence under
 * kHideDelayId, the id by which a later show cancels it.
 */
#include "game/roster/RobotTeamUI.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/RobotTeam.h"
#include "game/core/TeamId.h"

namespace gs {

RobotTeamUI* RobotTeamUI::mInstance = nullptr;

RobotTeamUI::RobotTeamUI() { mInstance = this; }
RobotTeamUI::~RobotTeamUI() {
  if (mInstance == this) mInstance = nullptr;
}

bool RobotTeamUI::isShowing() const {
  const eng::RectTransform* rect = mRect.Get();
  return rect && rect->gameObject()->activeSelf();
}

void RobotTeamUI::SetShown(bool shown) {
  if (eng::RectTransform* rect = mRect.Get()) rect->gameObject()->SetActive(shown);
}

void RobotTeamUI::Trigger(size_t star, const char* trigger) {
  // A slot past the list or a missing animator is passed over, so callers may derive the slot from
  // the level unchecked.
  if (star < mStarAnimator.size())
    if (eng::Animator* a = mStarAnimator[star].Get()) a->SetTrigger(trigger);
}

void RobotTeamUI::SetStars(int level) {
  for (size_t i = 0; i < mStarIcon.size(); ++i)
    (static_cast<int>(i) < level ? mStarNormal : mStarEmpty).ApplyTo(mStarIcon[i].Get());
}

void RobotTeamUI::SetRedStars(int level) {
  // Paints over what SetStars has set, so it must run after it.
  if (level < 6) return;
  if (!mStarIcon.empty()) mUpgradeSprite.ApplyTo(mStarIcon[0].Get());
  if (mStarIcon.size() > 1) (level >= 7 ? mUpgradeSprite : mStarNormal).ApplyTo(mStarIcon[1].Get());
}

void RobotTeamUI::Place(const eng::Vec3& position) {
  eng::RectTransform* rect = mRect.Get();
  const eng::Camera* cam = mCamera.Get() ? mCamera.Get() : eng::Camera::main();
  if (!rect || !cam) return;
  const eng::Vec3 s = cam->WorldToScreenPoint(position);
  // The offset scales with the resolution: at a height of 1000 pixels, the default 0.15 adds 150
  // to y.
  const float w = static_cast<float>(eng::Screen::width());
  const float h = static_cast<float>(eng::Screen::height());
  // Under a root canvas world space is screen pixels; the canvas ignores depth.
  rect->transform()->SetPosition({s.x + mOffset.x * w, s.y + mOffset.y * h, 0});
}

void RobotTeamUI::UpdateUI(const eng::Vec3& position, RobotTeam* team, bool is_move_ok, bool is_upgrade_ok) {
  if (!team) return;
  if (eng::Image* icon = mTeamIcon.Get(); icon && !team->mTeamIconSprite.empty())
    icon->SetPicture(team->mTeamIconSprite.front());
  (is_upgrade_ok ? mUpgradeSprite : is_move_ok ? mOKSprite : mErrorSprite).ApplyTo(mMoveOKIcon.Get());
  UpdateUI(position, team_id::Level(team->mTeamID));
}

void RobotTeamUI::UpdateUI(const eng::Vec3& position, int level) {
  SetStars(level);
  // A hide still pending from an earlier drop would otherwise close the overlay while it is in use
  // again.
  eng::Tweens::Kill(kHideDelayId);
  SetShown(true);
  Place(position);
  if (level >= 6) {
    SetRedStars(level);
    Trigger(0, "Red");
    Trigger(1, level >= 7 ? "Red" : "Normal");
  }
}

void RobotTeamUI::MergeTeam(const eng::Vec3& position, int level) {
  eng::Tweens::Kill(kHideDelayId);
  SetShown(true);
  SetStars(level);
  SetRedStars(level);
  // Animates the star just gained. Level 3 triggers slot 2; from level 6 the count restarts with
  // red stars, so 6 triggers slot 0 and 7 triggers slot 1.
  if (level >= 1 && level < 6)
    Trigger(static_cast<size_t>(level - 1), "Upgrade");
  else if (level >= 6)
    Trigger(static_cast<size_t>(level - 6), "Upgrade_Red");
  Place(position);
  HideDelay(1);
}

void RobotTeamUI::HideDelay(float delay) {
  // Leaves one pending hide at most, so the latest delay counts.
  eng::Tweens::Kill(kHideDelayId);
  // The callback may run after this component is destroyed, so it holds a Ref and checks it
  // instead of using a raw pointer.
  eng::Ref<RobotTeamUI> self(this);
  eng::Tweens::Sequence()
      .AppendInterval(std::max(0.0f, delay))
      .AppendCallback([self] {
        if (RobotTeamUI* ui = self.Get()) ui->SetShown(false);
      })
      .SetId(kHideDelayId)
      .SetTarget(this);
}

}  // namespace gs
