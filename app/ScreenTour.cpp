/*
 * Drives the running game from panel to panel and stops at named views. RunScreenTour pins the
 * clock and hands over to a Tour, which by turns runs frames, waits for a condition and calls the
 * caller's function with the view's name. PlayScreenTour wraps that with the folder, the file
 * names and the exit code. The steps share one live game and build on each other: the result
 * panels, for one, need the battle to have been started just before.
 */
#include "app/ScreenTour.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/flow/MainUI.h"
#include "game/flow/SceneNames.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinBossPanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/LevelUpSix.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/screens/CoursePanel.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/MainPanel.h"
#include "game/screens/MainPanelVideoItem.h"
#include "game/screens/MainUIChapterArea.h"
#include "game/screens/RateGamePanel.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/WeekPanel.h"

namespace gs::app {

namespace {

// Turns the tour's seconds into engine frames, rounded down: 2.5 s is 75 frames, 0.15 s is 4.
constexpr int kFps = 30;

// An empty reference counts as not up, and so does a panel that is active itself but sits under an
// inactive parent.
template <class T>
bool Up(const eng::Ref<T>& panel) {
  return panel && panel->gameObject()->activeInHierarchy();
}

class Tour {
 public:
  explicit Tour(const std::function<void(const std::string&)>& at) : mAt(at) {}

  TourResult Run();

 private:
  // Looked up afresh on each call; null as long as no MainUI exists.
  MainUI* ui() const { return MainUI::mInstance; }
  void Seconds(double s) { eng::Engine::Instance()->RunFrames(static_cast<int>(s * kFps)); }
  // Runs frames until the predicate holds or the time is used up (3 s is 90 frames). Only the
  // first miss is kept as the error, since later ones may just follow from it. A miss does not
  // stop the tour by itself; the caller decides from the return value.
  template <class Pred>
  bool Until(Pred pred, double seconds, const char* what) {
    if (eng::Engine::Instance()->RunUntil(pred, static_cast<int>(seconds * kFps))) return true;
    if (mResult.mError.empty()) mResult.mError = std::string("the tour never saw ") + what;
    return false;
  }
  // The name is noted before the callback runs, so the callback must be callable and the list
  // keeps the order of the calls.
  void View(const std::string& name) {
    mResult.mViews.push_back(name);
    mAt(name);
  }
  // The back key, then time for the panel to go and the next in line to come.
  void Back(double settle = 1.0) {
    eng::InputInjector::Key(eng::Key::Escape);
    Seconds(settle);
  }
  // Several panels can come up one after another, so the key is pressed again while one is up. The
  // limit of six presses keeps a panel that ignores the key from holding the tour forever.
  void BackUntilClear() {
    for (int i = 0; i < 6 && ui() && ui()->PanelIsUp(); ++i) Back();
  }
  void Battle();
  void ResultPanels();

  std::function<void(const std::string&)> mAt;
  TourResult mResult;
};

void Tour::Battle() {
  MainPanel* main = ui()->mMainPanel.Get();
  eng::Button* start = main ? main->mStartButton.Get() : nullptr;
  // Without a start button no battle begins; the wait in ResultPanels then runs out and records
  // the error.
  if (!start) return;
  start->onClick().Invoke();
  Seconds(0.7);
  View("battle_start");
  Until([] { return BattleManager::mInstance && BattleManager::mInstance->mIsBattleStart; }, 3, "the battle");
  Seconds(2.5);
  View("battle_fight");
  // The boss bar as a boss level shows it, over the same fight.
  if (GamingPanel* hud = ui()->mGamingPanel.Get())
    if (eng::GameObject* bar = hud->mBossHpRoot.Get()) {
      // The bar's own active flag is put back after the view, so the fight goes on with the bar
      // shown or hidden as before.
      const bool was = bar->activeSelf();
      bar->SetActive(true);
      if (eng::Text* hp = hud->mBossHpText.Get()) hp->SetText("BOSS 1200");
      Seconds(0.2);
      View("battle_boss_bar");
      bar->SetActive(was);
    }
}

void Tour::ResultPanels() {
  MainUI* u = ui();
  const auto result_up = [u] { return Up(u->mBattleWinPanel) || Up(u->mBattleLosePanel); };
  // A fight may take up to 240 s, or 7200 frames. Without a result there is nothing to show here,
  // so the rest of this method is skipped.
  if (!Until(result_up, 240, "a result panel")) return;
  // Kept for later: the panel is closed by the time the other card is chosen, and the view names
  // depend on it.
  const bool won = Up(u->mBattleWinPanel);
  Seconds(1.2);
  View(won ? "result_win_rolling" : "result_lose_rolling");
  const auto done = [u] {
    // The casts give both pointers the common base type that the braced list needs; either may be
    // null.
    for (BattleResultPanel* p : {static_cast<BattleResultPanel*>(u->mBattleWinPanel.Get()),
                                 static_cast<BattleResultPanel*>(u->mBattleLosePanel.Get())})
      if (p && p->state() == BattleResultPanel::State::RollDone) return true;
    return false;
  };
  Until(done, 10, "the end of the roll");
  Seconds(1.2);  // the coins have landed
  View(won ? "result_win" : "result_lose");
  Back(0.15);  // next: the way back begins behind the fade
  View("fade_start");
  // With the 4 frames after the key press, these 10 put the view 14 frames into the way back.
  Seconds(0.35);
  View("fade");
  Until([u] { return !u->IsNextBattleRunning(); }, 5, "the end of the fade");
  Seconds(0.5);
  BackUntilClear();

  // The other result card, and the boss win card, shown as the end of a battle shows them.
  if (won) {
    if (BattleLosePanel* lose = u->mBattleLosePanel.Get()) lose->ShowUp();
  } else if (BattleWinPanel* win = u->mBattleWinPanel.Get()) {
    win->ShowUp();
  }
  Until(done, 12, "the other roll");
  Seconds(1.2);
  View(won ? "result_lose" : "result_win");
  Back();
  Until([u] { return !u->IsNextBattleRunning(); }, 5, "the end of the fade");
  Seconds(0.5);
  BackUntilClear();

  if (BattleWinBossPanel* boss = u->mBattleWinBossPanel.Get()) {
    boss->ShowUp();
    Seconds(1.0);
    View("result_boss_rolling");
    // The next button becoming active marks the end of the boss card's roll.
    Until([boss] { return boss->mButtonNext && boss->mButtonNext->activeInHierarchy(); }, 15,
          "the boss roll");
    Seconds(0.5);
    View("result_boss");
    Back();
    Until([u] { return !u->IsNextBattleRunning(); }, 5, "the end of the fade");
    Seconds(1.0);
    // The team card does not have to follow, so this view can be absent without an error.
    if (Up(u->mGetTeamPanel)) {
      Seconds(1.5);
      View("card_boss_team");
    }
    BackUntilClear();
  }
}

TourResult Tour::Run() {
  // Everything below uses the MainUI pointer, so a start-up that does not finish within 60 s ends
  // the tour here.
  if (!Until([] { return MainUI::mInstance && MainUI::mInstance->mStartUpFinished; }, 60, "the main screen"))
    return mResult;
  MainUI* u = ui();
  Seconds(1.5);
  // The first start: the weekly team's card, then the tutorial.
  if (Up(u->mGetTeamPanel)) View("card_first_start");
  Back();
  if (Up(u->mCoursePanel)) {
    Seconds(0.5);
    View("tutorial");
  }
  BackUntilClear();
  Seconds(0.5);
  View("main");

  // Opens one panel, lets it settle (1.2 s, 36 frames, unless told otherwise), shows it and closes
  // whatever is up, so the next panel starts from a clear screen.
  const auto panel = [&](const char* name, const std::function<void()>& open, double settle = 1.2) {
    if (!ui()) return;
    open();
    Seconds(settle);
    View(name);
    BackUntilClear();
  };
  panel("settings", [u] { u->mSettingPanel->ShowPanel(); });
  panel("shop", [u] { u->mShopPanel->ShowPanel(); });
  panel("daily", [u] {
    // An old claim date, well before the tour's fixed noon, goes in before the check that is to
    // bring up the daily panel.
    account::Set(key::kClaimTime, "20000101");
    u->CheckDailyClaim();
  });
  panel("weekly", [u] { u->mWeekPanel->ShowPanel(); });
  panel("rating", [u] { u->mRateGamePanel->Open(); });
  if (u->mUnlockTeamPanel)
    panel(
        "chart", [u] { u->mUnlockTeamPanel->UnlockTeam(201); }, 2.0);
  panel("upgrade", [u] { u->mLevelUpSix->ShowPanel(); });
  if (MainPanel* main = u->mMainPanel.Get()) {
    if (MainUIChapterArea* area = main->mMainUIChapterArea.Get()) {
      area->OnShowChapterArea();
      Seconds(1.0);
      View("chapter_area");
      area->OnHideChapterArea();
      Seconds(1.0);
    }
    // A team drawn with coins: its card.
    if (!main->mMainPanelVideoItemList.empty())
      if (MainPanelVideoItem* draw = main->mMainPanelVideoItemList.front().Get()) {
        // The coins come first, then the item is refreshed, and only then is the buy button
        // clicked, so the click meets an item updated for the new balance.
        account::AddCoins(100000);
        draw->UpdateItemInfo();
        draw->OnClickBuyButton();
        Seconds(2.0);
        if (Up(u->mGetTeamPanel)) View("card_new_team");
        BackUntilClear();
      }
  }
  // A six-star team's card, as the upgrade gives it.
  if (GetTeamPanel* card = u->mGetTeamPanel.Get()) {
    card->GetTeam(1, 6, false);
    Seconds(2.0);
    View("card_six_star");
    // This card is switched off directly instead of with the back key, so the main panel is
    // switched on by hand as well.
    card->gameObject()->SetActive(false);
    if (MainPanel* main = u->mMainPanel.Get()) main->gameObject()->SetActive(true);
    Seconds(0.5);
  }
  Battle();
  ResultPanels();
  Seconds(0.5);
  View("main_after");
  // A full board: the sold-out sign stands where the team's price was.
  account::Set(key::kRobotTeamGrid,
               "101:103,201:104,301:105,101:203,201:204,301:205,101:303,201:304,301:305,");
  account::Save();
  u->NextBattle(-1);
  // Three frames for the change to get under way; the wait below would end at once if it looked
  // before the change was running.
  Seconds(0.1);
  Until([u] { return !u->IsNextBattleRunning(); }, 5, "the full board");
  BackUntilClear();
  Seconds(0.5);
  View("main_full");
  return mResult;
}

}  // namespace

TourResult RunScreenTour(const std::function<void(const std::string& view)>& at) {
  if (!eng::Engine::Instance()) return {{}, "no engine"};
  // A fixed noon, following the virtual clock: the day never changes during the tour.
  const auto base = eng::Clock::ParseLocalMoment("20260601120000").value_or(eng::Clock::Now());
  eng::Clock::SetNowForTesting(base);
  TourResult result = Tour(at).Run();
  // Lifts the override only after the whole tour has run, so later code in the process no longer
  // sees the fixed noon.
  eng::Clock::SetNowForTesting(std::nullopt);
  return result;
}

int PlayScreenTour(const std::string& folder,
                   const std::function<bool(const std::string& path)>& screenshot) {
  // With an error code, a folder that cannot be made does not throw here; the pictures that then
  // fail to be written are counted instead.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  eng::SceneManager::LoadScene(scenes::kStartUp);
  int failed = 0;
  const TourResult result = RunScreenTour([&](const std::string& view) {
    const std::string path = (std::filesystem::path(folder) / (view + ".png")).string();
    // A missing screenshot function counts as a failure for every view, so the exit code cannot be
    // 0 without pictures.
    if (!screenshot || !screenshot(path)) ++failed;
    std::printf("%s\n", path.c_str());
  });
  std::fflush(stdout);
  if (!result.mError.empty()) std::fprintf(stderr, "gearstrike: tour: %s\n", result.mError.c_str());
  if (failed > 0) std::fprintf(stderr, "gearstrike: tour: %d screenshot(s) not written\n", failed);
  return result.mError.empty() && failed == 0 ? 0 : 1;
}

}  // namespace gs::app
