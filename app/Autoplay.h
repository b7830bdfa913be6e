#pragma once
// The autoplay bot: plays the game through the injected pointer, as a person would. It taps
// buttons by their screen rectangles (only when nothing covers them), drags teams between the
// grid's cells to merge equal ones, taps start at a random moment of the arrow's swing, lets the
// roller roll, presses next, and closes whatever panel opens on the way, for a number of battles.
//
// It runs between frames: the host calls Step() before every Engine::Tick() until done().
// Its own choices come from its own generator (seeded from the run's seed), so the game's random
// numbers are the game's alone and a run with the same seed repeats.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameOptions.h"
#include "engine/core/Math.h"

namespace eng {
class RectTransform;
class Button;
class GameObject;
}  // namespace eng

namespace gs {
class MainPanel;
}

namespace gs::app {

// The world clock of every run starts at this local moment ("yyyyMMddHHmmss") and follows the
// virtual clock.
inline constexpr const char* kStartMoment = "20260601120000";
// How well the bot stops the start arrow. random: at any moment of its swing (every grade, as a
// player who taps without looking); good: at a random angle inside the "Good" limit, so never
// "Ooops !"; perfect: as the arrow passes the middle, a "Perfect" start every time.
enum class ArrowSkill { random, good, perfect };
const char* ArrowSkillName(ArrowSkill skill);
std::optional<ArrowSkill> ArrowSkillFromName(std::string_view name);

struct AutoplayOptions {
  int battles = 1;
  uint64_t seed = 1;
  // Progress and summary go here (null: quiet). `terminal` draws one bar that redraws itself;
  // otherwise one plain line per battle.
  FILE* out = nullptr;
  bool terminal = false;
  // Writes a PNG of the current frame; empty when there is no renderer (no screenshots).
  std::function<bool(const std::string& path)> screenshot;
  std::string screenshotDir;
  // A battle still running after this many simulated seconds is abandoned with the back button.
  double maxBattleSeconds = 240;
  ArrowSkill arrowSkill = ArrowSkill::random;
};

struct BattleRecord {
  int mBattle = 0;
  int mLevel = 0;         // global level the battle was fought at
  std::string mChapter;   // chapter of that battle
  int mChapterLevel = 0;  // level inside that chapter
  bool mBoss = false;     // a boss level
  std::string mResult;    // "win", "lose" or "abandoned"
  std::string mArrow;     // grade of the start: "ooops", "good", "great", "awesome", "perfect"
  // Strength of each side in starter teams (one level-1 soldier team = 1), the arrow's power
  // factor left out: the root of total health times total damage per second, ranged shots at a
  // quarter, bombs and magic by the units they reach (2.5 and 5). A yardstick for balance runs.
  double mArmy = 0;
  double mEnemy = 0;
  int mCoinsAfter = 0;  // Account.Money back on the main screen
  int64_t mFrames = 0;  // frames from the tap on start to the tap on next
  // Hash of the battle scene as the result shows: every object's name, whether it is active and
  // the bits of its world position. Equal only when the simulation ran bit for bit alike, so it
  // compares builds and machines (x86-64 and arm64) as well as runs.
  uint64_t mStateHash = 0;
};

struct AutoplayReport {
  uint64_t mSeed = 0;
  std::string mArrowSkill = "random";
  int mBattles = 0;
  int mWins = 0;
  int mLosses = 0;
  int mAbandoned = 0;
  int mMerges = 0;
  int mRecycled = 0;   // one-star teams thrown into the trash on a full board
  int mUpgrades6 = 0;  // five-star teams raised to six stars
  int mLevelStart = 0;
  int mLevelEnd = 0;
  std::string mChapterEnd;
  int mCoinsEnd = 0;
  int64_t mFrames = 0;
  double mSimulatedSeconds = 0;  // unscaled virtual time: what a person would have spent
  std::string mError;            // empty when the run finished
  // Video offers taken, by placement ("WinX3", "Reroll", ...), and videos watched to the reward.
  std::map<std::string, int> mVideos;
  int mVideosPaid = 0;
  // Free rewards claimed, by kind ("Daily", "Week", "ShopFree"), and chapters switched to.
  std::map<std::string, int> mFreeRewards;
  int mChapterSwitches = 0;
  std::vector<BattleRecord> mBattleList;
  uint64_t StateHash() const;  // of the whole run: every battle's hash, the end level and coins
  // Wall-clock figures: they differ from run to run, so they stay out of the compared part
  // (the JSON keeps them under "wall").
  double mWallSeconds = 0;

  double speedup() const { return mWallSeconds > 0 ? mSimulatedSeconds / mWallSeconds : 0; }
  double framesPerSecond() const {
    return mWallSeconds > 0 ? static_cast<double>(mFrames) / mWallSeconds : 0;
  }
  nlohmann::json ToJson() const;
  std::string Summary() const;
};

class Autoplay {
 public:
  explicit Autoplay(AutoplayOptions options);
  ~Autoplay();

  // One decision before the next frame. False once the run is over.
  bool Step();
  bool done() const { return mDone; }
  // The report so far (final once done). Wall time is measured from the first Step.
  const AutoplayReport& report();

 private:
  enum class Phase { StartUp, MainScreen, Battle, Result, Returning, Finished };

  uint64_t NextRandom();
  int RandomInt(int lo, int hi);  // lo..hi inclusive

  bool HandlePanels();
  bool TryTap(eng::Button* button);
  bool TryTap(eng::GameObject* button_object);
  bool TryMerge();
  // On a full board from the recycle level on: a one-star team dragged into the trash.
  bool TryRecycle();
  // A five-star team the coins cover: the six-star panel opened for its upgrade.
  bool TryOpenUpgrade();
  bool TrySwitchChapter(MainPanel* main);
  std::string mChapterLeft;                   // the chapter the bot looked away from, to go back to
  int mChapterLeftAt = 0;                     // after this many battles
  static constexpr int kChapterRowWait = 15;  // frames the open chapter row is looked at
  int mChapterRowFrames = 0;
  bool ShotOnce(const std::string& name);
  std::set<std::string> mShotsTaken;
  bool TryShopFreeTeam(MainPanel* main);
  // Whether the arrow is where this bot's skill stops it (the random bot: its wait is over).
  bool ArrowReady();
  // Takes a shown video offer once per battle cycle.
  bool TryVideo(eng::Button* button, const std::string& where);
  bool TryVideo(eng::GameObject* button_object, const std::string& where);
  // While a video plays: true, and whether it reached its reward is noted.
  bool WatchVideo();
  void PlanDrag(eng::Vec2 from, eng::Vec2 to);
  void StepMainScreen();
  void StepBattle();
  void StepResult();
  void StepReturning();
  void FinishBattle(const std::string& result);
  void Progress(bool final_line);
  void Shot(const std::string& name);
  void Fail(const std::string& why);

  AutoplayOptions mOptions;
  AutoplayReport mReport;
  uint64_t mRng;
  Phase mPhase = Phase::StartUp;
  bool mDone = false;
  std::deque<std::function<void()>> mPlan;  // one entry per frame
  int mWaitFrames = 0;                      // idle frames before the next decision
  int mStartDelay = -1;                     // frames to let the arrow swing before the tap
  float mArrowTarget = 0;                   // angle the skilled bot stops the arrow at
  float mArrowLast = 0;                     // the arrow's angle at frame mArrowLastFrame
  int64_t mArrowLastFrame = -1;
  int64_t mPhaseFrames = 0;  // frames spent in the current phase
  int64_t mBattleFrames = 0;
  double mBattleStartTime = 0;
  int mBattleLevel = 0;
  int mBattleChapterLevel = 0;
  bool mBattleBoss = false;
  std::string mBattleChapter;
  std::string mBattleResult;
  std::string mBattleArrow;
  double mBattleArmy = 0;
  double mBattleEnemy = 0;
  uint64_t mBattleHash = 0;
  bool mResultShot = false;
  int mLoseReadFrames = 0;             // frames on the lose panel after its video, waiting for the next one
  std::set<std::string> mTriedVideos;  // offers taken since the last battle ended
  bool mVideoPaid = false;             // the video on screen reached its reward
  bool mWantUpgrade = false;           // the six-star panel was opened to upgrade
  int mUpgradesAtStart = -1;           // six-star upgrades in the account when the run began
  int64_t mStartWallNs = -1;
};

// A fresh, empty data folder for the bot's account (so a run with a seed repeats), used when the
// command line names none; removed again when the run ends.
class ScratchDataDir {
 public:
  explicit ScratchDataDir(bool wanted);
  ~ScratchDataDir();
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;

 private:
  std::string mPath;
};

// `--autoplay N`: plays N battles in the running engine, prints the progress bar (a redrawn bar
// on a terminal, plain lines otherwise) and the summary to stdout, writes `--report` as JSON.
// Returns the exit code: 0, or 1 when the run broke off or the report could not be written.
int PlayAutoplay(const GameOptions& options, std::function<bool(const std::string& path)> screenshot);

// The bot inside a headless run of the real game: start-up, then Step + Tick until done or the
// frame limit. Returns the report (mError set when the run broke off).
AutoplayReport RunAutoplay(AutoplayOptions options, int64_t max_frames = 0);

}  // namespace gs::app
