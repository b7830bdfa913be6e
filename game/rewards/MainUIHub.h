#pragma once
// The conductor of the main screen (MainUI, in the flow above) as the panels see it: every panel of
// the main screen, the flags the checks leave for them, and the steps a panel may start. Panels
// reach each other and the conductor through this, so they never include the flow; MainUI is its
// one implementation and puts itself in use while it lives.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

namespace gs {

class BattleLosePanel;
class BattleSceneController;
class BattleWinBossPanel;
class BattleWinPanel;
class CoursePanel;
class DailyPanel;
class GamingPanel;
class GetTeamPanel;
class LevelUpSix;
class MainPanel;
class RateGamePanel;
class SettingPanel;
class ShopPanel;
class StageInfoPanel;
class UnlockTeamPanel;
class WeekPanel;

class MainUIHub : public eng::Component {
 public:
  enum class FrameRateType { game = 0, ui = 1, ads = 2, main_ui = 3 };
  // Tag of the rebuild timeline; a call while it runs is ignored (a second tap on "next").
  static constexpr const char* kNextBattleId = "MainUI_NextBattle";

  // The conductor in use, or null.
  static MainUIHub* Current();
  MainUIHub();
  ~MainUIHub() override;

  eng::Ref<eng::GameObject> mMainUICamera;
  eng::Ref<MainPanel> mMainPanel;
  eng::Ref<SettingPanel> mSettingPanel;
  eng::Ref<ShopPanel> mShopPanel;
  eng::Ref<GamingPanel> mGamingPanel;
  eng::Ref<GetTeamPanel> mGetTeamPanel;
  eng::Ref<BattleWinPanel> mBattleWinPanel;
  eng::Ref<BattleLosePanel> mBattleLosePanel;
  eng::Ref<BattleWinBossPanel> mBattleWinBossPanel;
  eng::Ref<DailyPanel> mDailyPanel;
  eng::Ref<WeekPanel> mWeekPanel;
  eng::Ref<UnlockTeamPanel> mUnlockTeamPanel;  // destroyed once every team kind is unlocked
  eng::Ref<CoursePanel> mCoursePanel;          // destroyed once the tutorial is over
  eng::Ref<RateGamePanel> mRateGamePanel;
  eng::Ref<StageInfoPanel> mStageInfoPanel;
  eng::Ref<LevelUpSix> mLevelUpSix;
  eng::Ref<BattleSceneController> mBattleSceneController;  // found when the battle stage is loaded
  eng::Ref<eng::Text> mText;                               // developer line: stage and chapter
  bool mIsUnlockTeam = false;  // the last win unlocked a team kind; its panel is still to come
  int mUnlockTeamID = 0;
  int mBossWinTeam = -1;  // team won from a boss, handed out after the next build; -1 none

  // The conductor's steps (MainUI).
  // The way back to the main screen: -1 stays in the chapter, 0..4 switches to that chapter.
  virtual void NextBattle(int chapter_index) = 0;
  // Whether the rebuild timeline is running.
  virtual bool IsNextBattleRunning() const = 0;
  virtual void SetTargetFrameRate(FrameRateType frame_type) = 0;
  virtual void CheckCource() = 0;
  // Places a six-star soldier (team 106) and shows its card with the label `where`.
  virtual void GiveWeeklyTeam(const std::string& where) = 0;

  // The main panel as the result and reward panels change it (it is built above them).
  virtual void SetMainPanelShown(bool shown) = 0;
  virtual void UpdateMainPanelInfo() = 0;
  // The "perfect" button: shown (and marked shown) after a lost battle, hidden after a win.
  virtual void SetPerfectButtonShown(bool shown) = 0;
  virtual void ShowRateGame() = 0;
};

}  // namespace gs
