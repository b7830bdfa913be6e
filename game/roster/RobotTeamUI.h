#pragma once
// The overlay that floats above a dragged team: the team's icon, its stars and a verdict (move
// OK, merge, refused). It lingers a moment after a drop; after a merge it plays the star of the
// level reached. Only the merge grid drives it.
//
// Stars of level L (1..7): slot i is filled when i < L, else empty. From six stars on slot 0 is a
// red star, and slot 1 too at seven.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/roster/UiSprite.h"

namespace eng {
class Animator;
class Camera;
class Image;
class RectTransform;
}  // namespace eng

namespace gs {

class RobotTeam;

class RobotTeamUI : public eng::Component {
 public:
  static constexpr const char* kHideDelayId = "RobotTeamUI_HideDelay";
  static constexpr int kStarSlots = 5;

  static RobotTeamUI* mInstance;
  RobotTeamUI();
  ~RobotTeamUI() override;
  bool WantsUpdates() const override { return false; }

  std::vector<eng::Ref<eng::Animator>> mStarAnimator;  // one per star slot, in slot order
  eng::Ref<eng::Camera> mCamera;                       // none: eng::Camera::main()
  eng::Ref<eng::RectTransform> mRect;                  // the overlay's root, shown and hidden
  UiSprite mStarNormal;
  UiSprite mStarEmpty;
  std::vector<eng::Ref<eng::Image>> mStarIcon;  // the five slots
  eng::Ref<eng::Image> mTeamIcon;
  eng::Ref<eng::Image> mMoveOKIcon;  // the verdict
  UiSprite mOKSprite;
  UiSprite mErrorSprite;
  UiSprite mUpgradeSprite;  // merge verdict; also the red star of levels 6 and 7
  // Offset from the team's screen point, as fractions of the screen width (x) and height (y).
  eng::Vec3 mOffset{0, 0.15f, 0};

  // Icon and verdict of the team, then the stars of its level at `position` (world).
  void UpdateUI(const eng::Vec3& position, RobotTeam* team, bool is_move_ok, bool is_upgrade_ok);
  // Shows the stars of `level` at the screen point of `position`; cancels a pending hide.
  void UpdateUI(const eng::Vec3& position, int level);
  // Stars of the level reached with its star animation; hides itself a second later.
  void MergeTeam(const eng::Vec3& position, int level);
  void HideDelay(float delay);
  void UnLockSix(RobotTeam*) {}

  bool isShowing() const;

 private:
  void SetStars(int level);     // filled and empty part
  void SetRedStars(int level);  // six and seven stars
  void SetShown(bool shown);
  void Place(const eng::Vec3& position);
  void Trigger(size_t star, const char* trigger);
};

}  // namespace gs
