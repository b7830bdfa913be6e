#pragma once
// The six-star upgrade panel: one entry per team kind. An entry opens when a five-star team of
// its kind stands on the board; the player pays its price in coins and watches a rewarded video,
// and the five-star team is replaced in its cell by the six-star team of its kind.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace gs {

class RobotTeam;

class LevelUpItem : public eng::Component {
 public:
  eng::Ref<eng::GameObject> mBlack_Five;  // no five-star team of this kind
  eng::Ref<eng::GameObject> mBlack_Six;   // the upgrade is not possible
  eng::Ref<eng::Text> mMoney;             // the price, also read back as the price
  eng::Ref<eng::Button> mButton;
  eng::Ref<eng::Animator> mAnimator;  // triggers "Idle" and "Show"
  eng::Ref<RobotTeam> mRobotTeam;     // the five-star team this entry would upgrade
  eng::Ref<eng::Text> UnlockSixText;
  eng::Ref<eng::Image> mPlayVideoImage;
  eng::Ref<eng::GameObject> mWaitingVideo;
  eng::Color mWaitingColor{0.5f, 0.5f, 0.5f, 1};
  bool mIsPlayVideoSuccess = false;

  // The price written in mMoney; 0 when the text is not a number.
  int ShownPrice() const;

  void OnClick();
  void PlayVideoSuccess();
  void PlayVideoFailed();
  void PlayVideoClose();

  void Update() override;

 private:
  bool CanUpgrade() const;
};

class LevelUpSix : public eng::Component {
 public:
  static constexpr int kPriceTop = 300000;  // where the price arrives after 32 upgrades

  eng::Ref<eng::Button> mCloseButton;
  std::vector<eng::Ref<LevelUpItem>> mLevelUpItem;  // entry k belongs to kind k; entry 0 unused
  bool mIsHasVideo = false;

  // The price of the upgrade from the five-star id after the upgrades already made of it.
  static int Price(int five_star_id);
  static int UpgradeCount(int five_star_id);

  void ShowPanel();
  void UpdateUI();
  void OnClickClose();
  bool isShowing() const;

  void Start() override { UpdateUI(); }
  void Update() override;
};

}  // namespace gs
