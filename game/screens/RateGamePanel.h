#pragma once
// Asks once, after the win at level 8, for a rating of one to five stars; four or five open the
// game's store page.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/screens/UiFace.h"

namespace eng {
class Animator;
class Button;
class Image;
}  // namespace eng

namespace gs {

class RateGamePanel : public eng::Component {
 public:
  static constexpr const char* kStoreLinkSetting = "storeLink";

  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Animator> mAnimator;  // "Show", "Hide"
  eng::Ref<eng::Button> mBackButton;
  std::vector<eng::Ref<eng::Image>> mStarList;  // the five star buttons, in order
  std::vector<eng::Ref<eng::Button>> mStarButtons;
  UiFace mStarEmpty{"empty", {0.4f, 0.4f, 0.45f, 1}}, mStarNormal{"normal", {1.0f, 0.85f, 0.2f, 1}};
  int mStar = 5;

  void ShowRateGame();
  // Whether the win just seen asks for a rating; Open() then shows it (once per account), also
  // after the level has moved on.
  bool IsDue() const;
  void Open();
  void OnClickStar(int star);
  void OnClickSubmit();
  void OnClickBack();
  void OnHideFinish();
  bool isShowing() const;
  // The face star button `index` (0..4) shows.
  const std::string& starFace(size_t index) const;

 private:
  std::vector<std::string> mStarFaces;
};

}  // namespace gs
