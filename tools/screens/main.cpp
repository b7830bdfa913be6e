// Draws every screen and panel of the game as a player meets them, headless through the offscreen
// renderer at 540x960, one PNG each, and a contact sheet of them all with a caption under each:
//
//   gs_contact_sheet OUT_DIR
//
// Each scene is a fresh game on its own data folder, seeded and on a fixed clock, driven through
// the pointer the way a player taps. A screen that cannot be reached is named on stderr and the
// exit code is 1; the sheet is drawn with whatever was reached.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Backends.h"
#include "app/GameOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/log/Log.h"
#include "engine/platform/AdVideoOverlay.h"
#include "engine/platform/Clock.h"
#include "engine/render/ImageIo.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleManager.h"
#include "game/core/BattleTable.h"
#include "game/flow/MainUI.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinBossPanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/screens/CoursePanel.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/MainPanel.h"
#include "game/screens/MainUIChapterArea.h"
#include "game/screens/RateGamePanel.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/WeekPanel.h"
#include "game/services/AdManager.h"
#include "tests/support/GameScenario.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace gs::screens {
namespace {

using test::GameScenario;
using State = BattleResultPanel::State;

// Every scene plays at the same noon, so days and cool-downs read the same on every run.
constexpr const char* kNoon = "20261203120000";

struct Picture {
  std::string file;
  std::string caption;
};

// The pictures taken so far, in sheet order, and the screens that could not be reached.
struct Album {
  fs::path dir;
  std::vector<Picture> taken;
  std::vector<std::string> missed;

  void Take(const std::string& file, const std::string& caption) {
    eng::RenderSystem* render = eng::RenderSystem::Instance();
    if (!render || !render->Screenshot((dir / file).string())) {
      missed.push_back(file + " (no picture)");
      return;
    }
    taken.push_back({file, caption});
    std::printf("%s\n", (dir / file).string().c_str());
  }
  void Keep(const std::string& file, const std::string& caption, const eng::gfx::Image& image) {
    if (!eng::gfx::WritePng((dir / file).string(), image)) {
      missed.push_back(file + " (no picture)");
      return;
    }
    taken.push_back({file, caption});
    std::printf("%s\n", (dir / file).string().c_str());
  }
  bool Check(bool reached, const std::string& what) {
    if (!reached) missed.push_back(what);
    return reached;
  }
};

// The panels up at the moment, for a message about a screen that did not come.
std::string PanelsUp(MainUI& ui) {
  std::string up;
  auto add = [&up](bool shown, const char* name) {
    if (shown) up += up.empty() ? name : std::string(", ") + name;
  };
  add(ui.mGetTeamPanel && ui.mGetTeamPanel->isShowing(), "team card");
  add(ui.mCoursePanel && ui.mCoursePanel->isShowing(), "tutorial");
  add(ui.mDailyPanel && ui.mDailyPanel->isShowing(), "daily");
  add(ui.mWeekPanel && ui.mWeekPanel->isShowing(), "weekly");
  add(ui.mUnlockTeamPanel && ui.mUnlockTeamPanel->isShowing(), "unlock chart");
  add(ui.mRateGamePanel && ui.mRateGamePanel->isShowing(), "rating");
  add(ui.mSettingPanel && ui.mSettingPanel->isShowing(), "settings");
  add(ui.mShopPanel && ui.mShopPanel->isShowing(), "shop");
  return " (up: " + (up.empty() ? std::string("nothing") : up) + ")";
}

// One game drawn offscreen at the window's size.
class Scene {
 public:
  explicit Scene(uint64_t seed) {
    mOptions.headless = true;
    mOptions.screenshots = ".";  // asks the host for the offscreen device
    mDisplay = app::OpenDisplay(mOptions);
    eng::Clock::SetNowForTesting(*eng::Clock::ParseLocalMoment(kNoon));
    mGame.Seed(seed).Quiet().Install(
        [this](eng::Engine& engine) { app::InstallRenderAndAudio(engine, mOptions, mDisplay); });
  }
  ~Scene() {
    eng::Clock::SetNowForTesting(std::nullopt);
    eng::Screen::ResetToDefaults();
    eng::RenderSettings::ResetToDefaults();
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameScenario& game() { return mGame; }
  MainUI& ui() { return mGame.ui(); }
  MainPanel& main() { return *ui().mMainPanel; }
  bool Offscreen() const {
    eng::RenderSystem* render = eng::RenderSystem::Instance();
    return render && render->backend() == eng::gfx::BackendKind::Offscreen;
  }
  template <class Pred>
  bool Until(Pred pred, double seconds) {
    return mGame.RunUntil(pred, seconds);
  }
  void Seconds(double s) { mGame.world().Seconds(s); }
  bool TapNamed(const char* name) {
    eng::Transform* t = main().gameObject()->transform()->Find(name);
    return t && mGame.Tap(t->gameObject());
  }
  // The board is settled and the player may start: no rebuild running, the start button up.
  bool MainReady() {
    return Until(
        [this] { return !ui().IsNextBattleRunning() && GameScenario::Reachable(main().mStartButton.Get()); },
        8);
  }

 private:
  app::GameOptions mOptions;
  app::HostDisplay mDisplay;
  GameScenario mGame;
};

// A battle from the tap on start to its result panel, with the fight drawn at its start, in its
// thick and near its end (the last frames before the panel came up).
bool PlayBattle(Scene& s, Album& album, const std::string& prefix, const std::string& what,
                bool all_moments) {
  if (!album.Check(s.MainReady() && s.game().Tap(s.main().mStartButton.Get()), prefix + ": the start"))
    return false;
  if (!album.Check(
          s.Until([] { return BattleManager::mInstance && BattleManager::mInstance->mIsBattleStart; }, 5),
          prefix + ": the fight starting"))
    return false;
  MainUI& ui = s.ui();
  auto result_up = [&ui] {
    return (ui.mBattleWinPanel && ui.mBattleWinPanel->state() != State::Hidden) ||
           (ui.mBattleLosePanel && ui.mBattleLosePanel->state() != State::Hidden) ||
           (ui.mBattleWinBossPanel && ui.mBattleWinBossPanel->isShowing());
  };
  s.Seconds(1.2);
  if (all_moments) album.Take(prefix + "_start.png", what + ": the teams charge");
  s.Seconds(1.8);
  if (!result_up()) album.Take(prefix + "_fight.png", what + ": in the thick of it");
  // Frames a second apart; when the panel comes up, the one from before it is the end of the fight.
  eng::gfx::Image before, last;
  eng::RenderSystem* render = eng::RenderSystem::Instance();
  for (int second = 0; second < 90 && !result_up(); ++second) {
    before = std::move(last);
    last = render->device().ReadPixels();
    s.Until(result_up, 1);
  }
  if (!album.Check(result_up(), prefix + ": a result within 90 s")) return false;
  if (all_moments && !before.empty()) album.Keep(prefix + "_end.png", what + ": the last blows", before);
  return true;
}

bool ResultSettled(Scene& s) {
  MainUI& ui = s.ui();
  return s.Until(
      [&ui] {
        return (ui.mBattleWinPanel && ui.mBattleWinPanel->state() == State::RollDone) ||
               (ui.mBattleLosePanel && ui.mBattleLosePanel->state() == State::RollDone) ||
               (ui.mBattleWinBossPanel &&
                ui.mBattleWinBossPanel->state() == BattleWinBossPanel::State::RollDone);
      },
      20);
}

bool TapNext(Scene& s) {
  MainUI& ui = s.ui();
  for (eng::GameObject* next : {ui.mBattleWinPanel ? ui.mBattleWinPanel->mButtonNext.Get() : nullptr,
                                ui.mBattleLosePanel ? ui.mBattleLosePanel->mButtonNext.Get() : nullptr,
                                ui.mBattleWinBossPanel ? ui.mBattleWinBossPanel->mButtonNext.Get() : nullptr})
    if (next && next->activeInHierarchy() && s.game().Tap(next)) return true;
  return false;
}

// A new account: the weekly team's card, the tutorial's two steps, the main screen, the settings
// and the shop with its free team.
void NewAccount(Album& album) {
  Scene s(1);
  if (!album.Check(s.game().Start() && s.Offscreen(), "a new account's start (offscreen)")) return;
  GetTeamPanel* card = s.ui().mGetTeamPanel.Get();
  if (album.Check(s.Until([card] { return card && card->isShowing(); }, 3), "the first start's team card")) {
    s.Seconds(1);
    album.Take("card_new_team.png", "New team card");
  }
  if (!album.Check(s.game().ClaimCard(), "the card's claim")) return;
  CoursePanel* course = s.ui().mCoursePanel.Get();
  if (album.Check(s.Until([course] { return course && course->isShowing(); }, 3), "the tutorial")) {
    s.Seconds(1);
    album.Take("tutorial_1.png", "Tutorial: draw a team");
    // The first step draws a team; its card comes before the second step.
    if (album.Check(
            s.game().Tap(course->mCource1Button.Get()) && s.Until([card] { return card->isShowing(); }, 3),
            "the tutorial's first team")) {
      s.Seconds(1);
      album.Take("card_first_team.png", "Tutorial: the first team");
    }
    if (album.Check(s.game().ClaimCard() && s.Until([course] { return course->mCource2->activeSelf(); }, 3),
                    "the tutorial's second step")) {
      s.Seconds(1);
      album.Take("tutorial_2.png", "Tutorial: merge");
      album.Check(s.game().Tap(course->mCloseButton.Get()), "the tutorial's close");
    }
  }
  s.Seconds(1);
  if (album.Check(
          s.TapNamed("SettingButton") && s.Until([&s] { return s.ui().mSettingPanel->isShowing(); }, 2),
          "the settings" + PanelsUp(s.ui()))) {
    s.Seconds(1);
    album.Take("settings.png", "Settings");
    s.game().Tap(s.ui().mSettingPanel->mBackButton.Get());
    s.Until([&s] { return !s.ui().mSettingPanel->isShowing(); }, 2);
  }
  // An hour on, with a video loaded: the shop's free team can be had.
  s.Until([] { return AdManager::VideoReady(); }, 20);
  if (AdManager::mInstance) eng::Clock::SetNowForTesting(AdManager::mInstance->mLastFreeVideoTime + 3601s);
  if (album.Check(s.TapNamed("ShopButton") && s.Until([&s] { return s.ui().mShopPanel->isShowing(); }, 2),
                  "the shop")) {
    s.Seconds(3.5);  // the shop looks at the offer every three seconds
    album.Take("shop.png", "Shop");
  }
}

// Level 8 with a strong board: the main screen, a whole battle, the win card and the rating that
// follows it.
void LevelEight(Album& album) {
  Scene s(2);
  s.game()
      .Level(8)
      .Save("Account.CourceShow", "1")
      .Save("Account.Money", "2400")
      .Save("Account.UnLockTeam", "101,201")
      .Save("Account.RobotTeamGrid", "105:103,105:104,105:105,204:203,204:204,104:205,")
      .Save("Account.SubLevel6LastTime", "20261202120000");
  if (!album.Check(s.game().Start() && s.Offscreen(), "the level-8 player's start")) return;
  if (!album.Check(s.MainReady(), "the main screen")) return;
  s.Seconds(1);
  album.Take("main.png", "Main screen");
  if (!PlayBattle(s, album, "battle", "Battle", true)) return;
  s.Seconds(0.5);
  album.Take("result_win_roller.png", "Win: the roller");
  if (album.Check(ResultSettled(s) && s.ui().mBattleWinPanel->state() == State::RollDone, "the win card")) {
    s.Seconds(0.5);
    album.Take("result_win.png", "Win card");
  }
  if (!album.Check(TapNext(s), "the win card's next")) return;
  RateGamePanel* rate = s.ui().mRateGamePanel.Get();
  if (album.Check(s.Until([rate] { return rate && rate->isShowing(); }, 8), "the rating after level 8")) {
    s.Seconds(1);
    album.Take("rating.png", "Rating");
  }
}

// A player at a boss level with a board strong enough to beat it, past the tutorial and the
// rating, the weekly team had yesterday; false (and named) when it is not a boss there.
bool StartAtBoss(Scene& s, Album& album, int level, const char* unlocked, const char* grid) {
  s.game()
      .Level(level)
      .Save("Account.CourceShow", "1")
      .Save("Account.RateGame", "1")
      .Save("Account.UnLockTeam", unlocked)
      .Save("Account.RobotTeamGrid", grid)
      .Save("Account.SubLevel6LastTime", "20261202120000");
  const std::string who = "the level-" + std::to_string(level) + " player";
  return album.Check(s.game().Start() && s.Offscreen(), who + "'s start") &&
         album.Check(BattleTable::mInstance && BattleTable::mInstance->IsBossBattle(), "a boss for " + who);
}

// Level 10, the first boss: the fight, then the unlock chart of the kind its win opens.
void FirstBoss(Album& album) {
  Scene s(3);
  if (!StartAtBoss(s, album, 10, "101,201,301", "106:103,106:104,105:105,205:203,205:204,305:205,")) return;
  if (!PlayBattle(s, album, "boss", "Boss", false)) return;
  if (!album.Check(ResultSettled(s) && s.ui().mBattleWinPanel->state() == State::RollDone,
                   "the boss beaten") ||
      !album.Check(TapNext(s), "the win card's next"))
    return;
  UnlockTeamPanel* chart = s.ui().mUnlockTeamPanel.Get();
  if (album.Check(s.Until([chart] { return chart && chart->isShowing(); }, 8),
                  "the unlock chart" + PanelsUp(s.ui()))) {
    s.Seconds(1.5);
    album.Take("unlock_chart.png", "Unlock chart");
  }
}

// Level 50's boss, beaten by champions: the boss card with its roller.
void BossFifty(Album& album) {
  Scene s(7);
  if (!StartAtBoss(s, album, 50, "101,201,301,401,501,601",
                   "107:103,107:104,107:105,207:203,207:204,307:205,407:303,507:304,"))
    return;
  if (!PlayBattle(s, album, "boss50", "Boss 50", false)) return;
  BattleWinBossPanel* boss = s.ui().mBattleWinBossPanel.Get();
  if (!album.Check(boss && boss->isShowing(), "the boss card (the boss was not beaten)")) return;
  s.Seconds(0.8);
  album.Take("result_boss_roller.png", "Boss win: the roller");
  if (album.Check(ResultSettled(s), "the boss roller's stop")) {
    s.Seconds(0.5);
    album.Take("result_boss_win.png", "Boss win card");
  }
}

// Far into chapter 2 with one small team: the loss and its card.
void ALoss(Album& album) {
  Scene s(4);
  s.game()
      .Save("Account.Level", "150")
      .Save("Account.CurrentChapter", "02")
      .Save("Account.Chapter01Level", "80")
      .Save("Account.Chapter02Level", "70")
      .Save("Account.Chapter03Level", "1")
      .Save("Account.ChangeChapter", "1")
      .Save("Account.CourceShow", "1")
      .Save("Account.RateGame", "1")
      .Save("Account.RobotTeamGrid", "101:104,")
      .Save("Account.SubLevel6LastTime", "20261203000000")
      .Save("Account.ClaimTime", "20261203");
  if (!album.Check(s.game().Start() && s.Offscreen(), "the losing player's start")) return;
  if (!PlayBattle(s, album, "loss", "Loss", false)) return;
  if (album.Check(ResultSettled(s) && s.ui().mBattleLosePanel->state() == State::RollDone, "the lose card")) {
    s.Seconds(0.5);
    album.Take("result_lose.png", "Lose card");
  }
}

// Back after days and more than a week away: the daily reward, then the weekly one.
void DaysAway(Album& album) {
  Scene s(5);
  s.game()
      .Level(30)
      .Save("Account.CourceShow", "1")
      .Save("Account.RateGame", "1")
      .Save("Account.ClaimTime", "20261130")
      .Save("Account.SubLevel6LastTime", "20261120120000");
  if (!album.Check(s.game().Start() && s.Offscreen(), "the returning player's start")) return;
  // The weekly team comes first, its card after it, then the daily reward.
  WeekPanel* week = s.ui().mWeekPanel.Get();
  if (album.Check(s.Until([week] { return week && week->isShowing(); }, 3),
                  "the weekly reward" + PanelsUp(s.ui()))) {
    s.Seconds(1);
    album.Take("reward_weekly.png", "Weekly reward");
    album.Check(s.game().Tap(week->mClaimButton.Get()), "the weekly claim");
  }
  DailyPanel* daily = s.ui().mDailyPanel.Get();
  for (int i = 0; i < 3 && !(daily && daily->isShowing()); ++i) {
    if (s.ui().mGetTeamPanel && s.ui().mGetTeamPanel->isShowing()) s.game().ClaimCard();
    s.Until([daily] { return daily && daily->isShowing(); }, 2);
  }
  if (album.Check(daily && daily->isShowing(), "the daily reward" + PanelsUp(s.ui()))) {
    s.Seconds(1);
    album.Take("reward_daily.png", "Daily reward");
  }
}

// Just into chapter 2: the chapter area open, then the tip of a locked chapter.
void ChapterTwo(Album& album) {
  Scene s(6);
  s.game()
      .Save("Account.Level", "99")
      .Save("Account.CurrentChapter", "02")
      .Save("Account.Chapter01Level", "81")
      .Save("Account.Chapter02Level", "19")
      .Save("Account.CourceShow", "1")
      .Save("Account.RateGame", "1")
      .Save("Account.ClaimTime", "20261203")
      .Save("Account.SubLevel6LastTime", "20261203000000");
  if (!album.Check(s.game().Start() && s.Offscreen(), "the chapter-2 player's start")) return;
  MainUIChapterArea* area = s.main().mMainUIChapterArea.Get();
  if (!album.Check(area && s.MainReady() && s.game().Tap(area->mCurrentButton.Get()) &&
                       s.Until([area] { return area->isRowShowing(); }, 2),
                   "the chapter row"))
    return;
  s.Seconds(0.6);
  album.Take("chapter_area.png", "Chapter area");
  for (const auto& ref : area->mMainUIChapterItemList)
    if (MainUIChapterItem* item = ref.Get(); item && item->mIsLocked) {
      if (album.Check(
              s.game().Tap(item->mButton.Get()) && s.Until([area] { return area->isTipShowing(); }, 1),
              "the locked chapter's tip")) {
        s.Seconds(0.4);
        album.Take("chapter_locked.png", "Chapter locked tip");
      }
      break;
    }
}

// --- The sheet ---

constexpr int kColumns = 5;
constexpr int kTileW = 180, kTileH = 320;
constexpr int kMargin = 14, kCaption = 30, kTitle = 54;

// The average of the source pixels under each tile pixel.
void Shrink(const eng::gfx::Image& src, eng::gfx::Image& dst, int at_x, int at_y) {
  for (int y = 0; y < kTileH; ++y)
    for (int x = 0; x < kTileW; ++x) {
      const int x0 = x * src.width / kTileW, x1 = std::max(x0 + 1, (x + 1) * src.width / kTileW);
      const int y0 = y * src.height / kTileH, y1 = std::max(y0 + 1, (y + 1) * src.height / kTileH);
      unsigned sum[3] = {0, 0, 0}, n = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx, ++n)
          for (int c = 0; c < 3; ++c) sum[c] += src.rgba[(static_cast<size_t>(sy) * src.width + sx) * 4 + c];
      uint8_t* out = &dst.rgba[(static_cast<size_t>(at_y + y) * dst.width + at_x + x) * 4];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / n);
      out[3] = 255;
    }
}

// Captions and frames drawn by the game's renderer, the shrunk pictures laid in afterwards.
bool DrawSheet(const Album& album, const fs::path& path) {
  const int n = static_cast<int>(album.taken.size());
  if (n == 0) return false;
  const int rows = (n + kColumns - 1) / kColumns;
  const int width = kMargin + kColumns * (kTileW + kMargin);
  const int height = kTitle + rows * (kTileH + kCaption + kMargin);
  eng::gfx::DeviceConfig config;
  config.backend = eng::gfx::BackendKind::Offscreen;
  config.width = width;
  config.height = height;
  config.msaaSamples = 0;
  auto created = eng::gfx::RenderDevice::Create(config);
  if (!created.device) return false;
  eng::gfx::RenderDevice& d = *created.device;
  eng::gfx::FrameParams frame;
  frame.clearColour = {0.13f, 0.14f, 0.17f, 1};
  d.BeginFrame(frame);
  const glm::vec4 white(1, 1, 1, 1), grey(0.6f, 0.62f, 0.66f, 1);
  d.DrawText("gearstrike: every screen and panel at 540x960", {kMargin, 14}, 24, white);
  auto tile = [&](int i) {
    return glm::ivec2(kMargin + (i % kColumns) * (kTileW + kMargin),
                      kTitle + (i / kColumns) * (kTileH + kCaption + kMargin));
  };
  for (int i = 0; i < n; ++i) {
    const glm::ivec2 at = tile(i);
    d.DrawUiRect({static_cast<float>(at.x - 1), static_cast<float>(at.y - 1), kTileW + 2.0f, kTileH + 2.0f},
                 grey);
    d.DrawText(album.taken[static_cast<size_t>(i)].caption,
               {at.x + kTileW / 2.0f, static_cast<float>(at.y + kTileH + 6)}, 15, white,
               eng::gfx::TextAlign::Top);
  }
  d.EndFrame();
  eng::gfx::Image sheet = d.ReadPixels();
  if (sheet.width != width || sheet.height != height) return false;
  for (int i = 0; i < n; ++i) {
    const std::optional<eng::gfx::Image> shot =
        eng::gfx::ReadPng((album.dir / album.taken[static_cast<size_t>(i)].file).string());
    if (!shot || shot->empty()) continue;
    const glm::ivec2 at = tile(i);
    Shrink(*shot, sheet, at.x, at.y);
  }
  return eng::gfx::WritePng(path.string(), sheet);
}

}  // namespace
}  // namespace gs::screens

int main(int argc, char** argv) {
  using namespace gs::screens;
  if (argc != 2) {
    std::fprintf(stderr, "usage: gs_contact_sheet OUT_DIR\n");
    return 2;
  }
  eng::Log::SetEnabled(false);
  Album album;
  album.dir = argv[1];
  std::error_code ec;
  fs::create_directories(album.dir, ec);
  if (ec) {
    std::fprintf(stderr, "gs_contact_sheet: cannot make %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  const std::vector<std::function<void(Album&)>> scenes = {LevelEight, FirstBoss, BossFifty, ALoss,
                                                           NewAccount, DaysAway,  ChapterTwo};
  for (const auto& scene : scenes) scene(album);
  if (!DrawSheet(album, album.dir / "sheet.png"))
    album.missed.push_back("sheet.png (no offscreen renderer)");
  else
    std::printf("%s\n", (album.dir / "sheet.png").string().c_str());
  for (const std::string& what : album.missed)
    std::fprintf(stderr, "gs_contact_sheet: not reached: %s\n", what.c_str());
  return album.missed.empty() ? 0 : 1;
}
