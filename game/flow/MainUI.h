#pragma once
// The conductor of the game loop. Its start step brings up the battle stage behind the main
// screen; then it holds every panel of the main screen, picks the result panel when a battle ends,
// rebuilds the next battle behind a black fade (NextBattle) and runs the checks that may open a
// panel when the main screen comes back.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/rewards/MainUIHub.h"

namespace gs {

class GameBattleEvents;
class GameGridEvents;

class MainUI : public MainUIHub {
 public:
  static MainUI* mInstance;
  MainUI();
  ~MainUI() override;

  // True once the battle stage is loaded and the first battle is ready.
  bool mStartUpFinished = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Opens a panel at once when none is up, otherwise once every panel before it has closed and
  // the fade between battles is over: two panels never stack.
  void OpenWhenClear(std::function<void()> open);
  // A panel (result, card, reward, tutorial, chart, settings, shop, rating, upgrade) is up.
  bool PanelIsUp() const;
  size_t pendingPanels() const { return mPendingPanels.size(); }
  // The back key: closes the top panel, or leaves the battle through the back button; false on
  // the main screen with nothing open (the game then goes to the background).
  bool BackKey();

  void BattleFinish(bool is_enemy_all_death, bool is_player_all_death);
  void BuildBattleFinish();
  // The way back to the main screen: -1 stays in the chapter, 0..4 switches to that chapter.
  void NextBattle(int chapter_index) override;
  // Whether the rebuild timeline is running.
  bool IsNextBattleRunning() const override;
  void SetTargetFrameRate(FrameRateType frame_type) override;
  void SwitchSection();

  void CheckDailyClaim();
  void CheckCource() override;
  void CheckUnlock();
  void CheckBossWinTeam();
  void CheckUpdateGameReward();
  void CheckVIPLevel6Bot();
  // Developer tools: F5 moves the game's clock an hour ahead, F6 a day, and the checks of what
  // the new hour brings (daily and weekly rewards) run at once.
  void DeveloperClockKeys();
  void UpdateDeveloperReadOut();
  void RewardVIPLevel6Bot();
  // Places a six-star soldier (team 106) and shows its card with the label `where`; stores the
  // moment of the payment.
  void GiveWeeklyTeam(const std::string& where) override;

  void SetMainPanelShown(bool shown) override;
  void UpdateMainPanelInfo() override;
  void SetPerfectButtonShown(bool shown) override;
  void ShowRateGame() override;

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
  std::deque<std::function<void()>> mPendingPanels;
  int mBackKeyToken = 0;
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
