#pragma once
// The conductor of the game loop. Its start step brings up the battle stage behind the main
// screen; then it holds every panel of the main screen, picks the result panel when a battle ends,
// rebuilds the next battle behind a black fade (NextBattle) and runs the checks that may open a
// panel when the main screen comes back.
#include <memory>
#include <string>

#include "engine/anim/Routine.h"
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
class GameBattleEvents;
class GameGridEvents;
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

class MainUI : public eng::Component {
 public:
  enum class FrameRateType { game = 0, ui = 1, ads = 2, main_ui = 3 };
  // Tag of the rebuild timeline; a call while it runs is ignored (a second tap on "next").
  static constexpr const char* kNextBattleId = "MainUI_NextBattle";

  static MainUI* mInstance;
  MainUI();
  ~MainUI() override;
  bool WantsUpdates() const override { return false; }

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
  int mBossWinTeam = -1;       // team won from a boss, handed out after the next build; -1 none

  // True once the battle stage is loaded and the first battle is ready.
  bool mStartUpFinished = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void BattleFinish(bool is_enemy_all_death, bool is_player_all_death);
  void BuildBattleFinish();
  // The way back to the main screen: -1 stays in the chapter, 0..4 switches to that chapter.
  void NextBattle(int chapter_index);
  // Whether the rebuild timeline is running.
  bool IsNextBattleRunning() const;
  void SetTargetFrameRate(FrameRateType frame_type);
  void SwitchSection();

  void CheckDailyClaim();
  void CheckCource();
  void CheckUnlock();
  void CheckBossWinTeam();
  void CheckUpdateGameReward();
  void CheckVIPLevel6Bot();
  void RewardVIPLevel6Bot();
  // Places a six-star soldier (team 106) and shows its card with the label `where`; stores the
  // moment of the payment.
  void GiveWeeklyTeam(const std::string& where);

  // Start bonus (10000 coins) and, when offered, the weekly six-star check; once per start.
  void PayStartBonus(bool offer_weekly_team = true);

 private:
  eng::Routine LoadMainUIFinish();
  void RebuildBattle(int chapter_index);  // steps between the fades
  void BuildTheBattle();
  void WireBattleStage();

  // The battle's and the grid's events while this conductor lives.
  std::unique_ptr<GameBattleEvents> mBattleEvents;
  std::unique_ptr<GameGridEvents> mGridEvents;
};

// Marks, on an object that survives scene loads, that this start of the game has paid its start
// bonus; a reload of the main screen does not pay again.
class MainUIStartMark : public eng::Component {
 public:
  static MainUIStartMark* mInstance;
  MainUIStartMark();
  ~MainUIStartMark() override;
  bool WantsUpdates() const override { return false; }
};

}  // namespace gs
