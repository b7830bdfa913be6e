#pragma once
// The panel over the grid between battles: coins, level, the start button, the speed toggle, the
// six-star upgrade button, the perfect-start offer and the direction indicator of the start arrow.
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

class GridFunctionItem;
class MainPanelVideoArea;
class MainPanelVideoItem;
class MainUIChapterArea;
class MainUIDirectionArrow;
class RecycleCardItem;
class RobotTeam;

class MainPanel : public eng::Component {
 public:
  static constexpr float kDoubleSpeed = 1.6f;  // battle time scale with the speed toggle on

  std::vector<eng::Ref<MainPanelVideoItem>> mMainPanelVideoItemList;  // team draw, cell
  eng::Ref<eng::Text> mLevelText, mMoneyText;
  eng::Ref<eng::GameObject> mDrawCard, mDrawIcon;  // shown from level 81 on
  eng::Ref<eng::GameObject> mDrawIconNoProgress;   // shown up to level 80
  eng::Ref<MainUIChapterArea> mMainUIChapterArea;
  eng::Ref<eng::GameObject> mUnLockSixBtn;
  eng::Ref<eng::Animator> mLevelUpSixAni;  // trigger "Show"
  bool mIs2XSpeed = true;
  eng::Ref<eng::GameObject> m2XSpeed;
  eng::Ref<eng::Image> m2XSpeedImage;
  std::string m1XSpeed_Sprite = "speed_x1";
  std::string m2XSpeed_Sprite = "speed_x2";
  // The toggle's face says its state: "x2" lit while battles run at double speed, "x1" grey.
  eng::Ref<eng::Text> m2XSpeedText;
  eng::Color mSpeedOnColor{0.95f, 0.6f, 0.15f, 1}, mSpeedOffColor{0.45f, 0.47f, 0.52f, 1};
  eng::Ref<eng::GameObject> mPrefectBtn;
  eng::Ref<RecycleCardItem> mRecycleCardItem;
  int mRecycleCardLevel = 100;
  eng::Ref<eng::GameObject> mTrash_Can, mTrash_Not;
  float mSixBtnTime = 5;
  bool mIsFreeShow = false;
  bool mIsPerfectShow = false;
  bool mIsSpeedX2Show = false;
  eng::Ref<MainPanelVideoArea> mMainPanelVideoArea;
  int mMainPanelItemVideoCount = 0;
  std::vector<eng::Ref<GridFunctionItem>> mGridFunctionItem;
  eng::Ref<MainUIDirectionArrow> mMainUIDirectionArrow;
  eng::Ref<eng::Button> mStartButton;

  void UpdatePanelInfo();
  void OnClickStart();
  void OnClickSetting();
  void OnClickShop();
  void OpenLevelUpSixPanel();
  void PrefectBtn();
  void SwitchSpeed();
  void ShowSpeedState();
  // Whether a drop target of the panel (the trash) takes a team dropped at this screen point.
  bool CheckReleaseOnUI(RobotTeam* team, const eng::Vec3& screen_position);
  // The trash that takes a dragged team (true) or the refusal sign; HideRecycle hides both and
  // the recycle card.
  void ShowTrash(bool can_recycle);
  void ShowRecycleCard(int team_id);
  void HideRecycle();
  // True while a panel that owns the touches is up: the grid then ignores the pointer.
  static bool TouchesTakenByAPanel();

  // "Boss Level" at multiples of 100 from 80 on, else "Level <n>".
  static std::string LevelCaption(int level);

  void Start() override;
  void Update() override;
};

}  // namespace gs
