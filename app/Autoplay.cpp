/*
 * Plays the game by injected taps and drags, one decision per frame, and turns the run into a
 * report of battles, rewards and hashes. RunAutoplay alternates Autoplay::Step with an engine
 * tick: Step queues input, the tick lets the game read it, and the world clock is then moved to
 * match virtual time. Step gives way in a fixed order to a planned drag, a pause after a tap, a
 * playing video and open panels before it runs the handler of the current phase. The phases go
 * from StartUp to MainScreen, Battle, Result and Returning, then round again until enough battles
 * are done. PlayAutoplay wraps a run for the command line, printing the summary, writing the
 * report and choosing the exit code.
 */
#include "app/Autoplay.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "app/AutoplayShop.h"
#include "app/ReplaySession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/AdVideoOverlay.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HeapUse.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleArrow.h"
#include "game/battle/BattleManager.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/core/DataManager.h"
#include "game/flow/MainUI.h"
#include "game/flow/SceneNames.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinBossPanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/LevelUpSix.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/rewards/WinRewards.h"
#include "game/roster/RobotGrid.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/CoursePanel.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/MainPanel.h"
#include "game/screens/MainPanelVideoItem.h"
#include "game/screens/MainUIChapterArea.h"
#include "game/screens/RateGamePanel.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/WeekPanel.h"
#include "game/services/AdManager.h"

namespace gs::app {

namespace {

// The tap itself is read a frame later, so deciding again at once would act on a screen that has
// not reacted yet.
constexpr int kTapPause = 3;                // frames after a tap before the next decision
constexpr int kDragSteps = 6;               // pointer moves between press and release
constexpr int kArrowMaxWait = 75;           // frames the bot may let the arrow swing (2.5 s)
constexpr int kLoseReadFrames = 90;         // frames at most on the lose panel after its video (3 s)
constexpr int64_t kStuckFrames = 30 * 120;  // two simulated minutes without progress

// Steady clock, so a change of the system time cannot bend the measured run time. It feeds the
// wall figures alone; the bot's decisions use frames and virtual time.
int64_t WallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Six-star upgrades the account has made, over every kind.
int UpgradesSoFar() {
  int n = 0;
  // A team id is the kind times 100 plus its level, so this asks for 105, 205 and so on up to 705,
  // the level-five teams that an upgrade starts from.
  for (int kind = 1; kind <= 7; ++kind) n += LevelUpSix::UpgradeCount(kind * 100 + 5);
  return n;
}

bool Active(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
template <class T>
bool Showing(const eng::Ref<T>& panel) {
  // The reference is resolved once and tested, so a panel that was not set or is gone counts as
  // not showing.
  const T* p = panel.Get();
  return p && p->gameObject()->activeInHierarchy();
}

// Whether the topmost UI element at a screen point is the button or one of its children.
bool HitsButton(eng::Vec2 at, const eng::GameObject* button) {
  // The topmost hit is often a label or icon inside the button, so the walk climbs from it through
  // the parents. Nothing hit, or a chain that ends without meeting the button, means something
  // else would take the tap.
  for (eng::GameObject* hit = eng::EventSystem::RaycastTop(at); hit;) {
    if (hit == button) return true;
    eng::Transform* parent = hit->transform()->parent();
    hit = parent ? parent->gameObject() : nullptr;
  }
  return false;
}

// FNV-1a, 64 bits: the same figure on every machine for the same bytes.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
  // The running hash comes in as h, so calls can be chained over several pieces of data; the
  // result then depends on their order as well as their bytes.
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}
// Where each hash chain starts. It is also what SceneStateHash returns when there is no active
// scene.
constexpr uint64_t kFnvStart = 0xcbf29ce484222325ull;

// Fingerprint of the scene: name, active flag and world position of each object, in the scene's
// own order. Positions go in as raw float bits, so the smallest drift in the simulation, or a
// different object order, changes the result.
uint64_t SceneStateHash() {
  uint64_t h = kFnvStart;
  eng::Scene* scene = eng::SceneManager::GetActiveScene();
  if (!scene) return h;
  for (const auto& object : scene->objects()) {
    if (!object) continue;
    h = Fnv(h, object->name().data(), object->name().size());
    const uint8_t active = object->activeInHierarchy() ? 1 : 0;
    h = Fnv(h, &active, 1);
    const eng::Vec3 p = object->transform()->position();
    // Copied into a plain array so that exactly the three coordinates are hashed, whatever the
    // layout of the vector type.
    const float xyz[3] = {p.x, p.y, p.z};
    h = Fnv(h, xyz, sizeof xyz);
  }
  return h;
}

// Strength of one side as a single figure: the root of total health times total damage per second,
// scaled so that the starter team gives 1. With 500 health and 100 per second the product is 50000
// and its root 223.6, hence 1.0; doubling both sums gives 2.0. An empty side gives 0.
double SideStrength(const TeamList& side) {
  double health = 0, dps = 0;
  for (const auto& ref : side) {
    const RobotTeam* team = ref.Get();
    if (!team) continue;
    const int kind = team->mTeamID / 100;
    // Weight on a kind's damage per second, with 1.0 for kinds not named here. Health is not
    // weighted.
    const double reach = kind == 2 ? 0.25 : kind == 6 ? 2.5 : kind == 7 ? 5.0 : 1.0;
    for (const auto& unit_ref : team->mRobotList) {
      const RobotBase* unit = unit_ref.Get();
      if (!unit) continue;
      // Health and damage are divided by the power-up rate, so the figure describes the units
      // without that boost. A rate of zero or less is taken as 1, which keeps the division
      // defined.
      const double power = unit->mPowerUpRate > 0 ? unit->mPowerUpRate : 1.0;
      health += unit->mHP / power;
      // A unit without an attack interval still adds its health but no damage, which also avoids
      // dividing by zero.
      if (unit->mAttackCD > 0) dps += reach * unit->mDamage / power / unit->mAttackCD;
    }
  }
  constexpr double kStarterTeam = 223.60679774997897;  // five soldiers: sqrt(500 hp x 100 per s)
  return std::sqrt(health * dps) / kStarterTeam;
}

// Fixed width with leading zeros. Text rather than a number, because many JSON readers hold
// numbers as doubles and would lose the low bits of a 64-bit value.
std::string Hex(uint64_t h) { return fmt::format("{:016x}", h); }

// State hashes repeat between builds for one CPU, not across CPUs: the distribution builds the
// physics library with fused multiply-add on arm64, so its bits differ from x86-64's.
#if defined(__aarch64__)
constexpr const char* kArch = "aarch64";
#elif defined(__x86_64__)
constexpr const char* kArch = "x86_64";
#else
constexpr const char* kArch = "other";
#endif

}  // namespace

// These names are also the ones ArrowSkillFromName accepts and the report prints, so changing one
// changes both. Any value other than good or perfect reads as "random".
const char* ArrowSkillName(ArrowSkill skill) {
  switch (skill) {
    case ArrowSkill::good:
      return "good";
    case ArrowSkill::perfect:
      return "perfect";
    default:
      return "random";
  }
}

std::optional<ArrowSkill> ArrowSkillFromName(std::string_view name) {
  // Compares against ArrowSkillName, which keeps the two directions in step. A new skill has to be
  // added to this list as well, or its name will not be recognised.
  for (ArrowSkill skill : {ArrowSkill::random, ArrowSkill::good, ArrowSkill::perfect})
    if (name == ArrowSkillName(skill)) return skill;
  return std::nullopt;
}

// One hash for the whole run, built from the battle hashes in order and then the final level and
// coins. Two runs that differ in a single battle therefore differ here too. Step fills in the
// final figures when the run finishes, so take the hash after that.
uint64_t AutoplayReport::StateHash() const {
  uint64_t h = kFnvStart;
  for (const BattleRecord& b : mBattleList) h = Fnv(h, &b.mStateHash, sizeof b.mStateHash);
  const int64_t end[2] = {mLevelEnd, mCoinsEnd};
  return Fnv(h, end, sizeof end);
}

// Strengths are rounded to two decimals, so 1.2345 is written as 1.23, and hashes are written as
// hex text. The nested lists of name and value pairs become JSON objects.
nlohmann::json AutoplayReport::ToJson() const {
  nlohmann::json battles = nlohmann::json::array();
  for (const BattleRecord& b : mBattleList)
    battles.push_back({{"battle", b.mBattle},
                       {"level", b.mLevel},
                       {"chapter", b.mChapter},
                       {"chapterLevel", b.mChapterLevel},
                       {"boss", b.mBoss},
                       {"result", b.mResult},
                       {"arrow", b.mArrow},
                       {"army", std::round(b.mArmy * 100) / 100},
                       {"enemy", std::round(b.mEnemy * 100) / 100},
                       {"coinsAfter", b.mCoinsAfter},
                       {"frames", b.mFrames},
                       {"stateHash", Hex(b.mStateHash)}});
  nlohmann::json j = {{"seed", mSeed},
                      {"arrowSkill", mArrowSkill},
                      {"battles", mBattles},
                      {"wins", mWins},
                      {"losses", mLosses},
                      {"abandoned", mAbandoned},
                      {"merges", mMerges},
                      {"recycled", mRecycled},
                      {"upgrades6", mUpgrades6},
                      {"levelStart", mLevelStart},
                      {"levelEnd", mLevelEnd},
                      {"chapterEnd", mChapterEnd},
                      {"coinsEnd", mCoinsEnd},
                      {"frames", mFrames},
                      {"simulatedSeconds", mSimulatedSeconds},
                      {"error", mError},
                      {"videos", mVideos},
                      {"videosPaid", mVideosPaid},
                      {"stateHash", Hex(StateHash())},
                      {"arch", kArch},
                      {"freeRewards", mFreeRewards},
                      {"chapterSwitches", mChapterSwitches},
                      {"perBattle", battles}};
  // Not part of a run's identity: differs with the machine and its load.
  j["wall"] = {{"seconds", mWallSeconds}, {"speedup", speedup()}, {"framesPerSecond", framesPerSecond()}};
  return j;
}

std::string AutoplayReport::Summary() const {
  std::string s = fmt::format("autoplay summary (seed {})\n", mSeed);
  s += fmt::format("  arrow      {} taps\n", mArrowSkill);
  s += fmt::format("  battles    {}  (wins {}, losses {}, abandoned {})\n", mBattles, mWins, mLosses,
                   mAbandoned);
  s += fmt::format("  levels     {} -> {}  (chapter {})\n", mLevelStart, mLevelEnd, mChapterEnd);
  s += fmt::format("  coins      {}   merges {}   recycled {}   six-star upgrades {}\n", mCoinsEnd, mMerges,
                   mRecycled, mUpgrades6);
  // Videos taken are counted when their button is tapped, videos paid when the overlay closes
  // after showing its reward, so the two totals can differ.
  int taken = 0;
  std::string by_place;
  for (const auto& [where, n] : mVideos) {
    taken += n;
    by_place += fmt::format("{}{} {}", by_place.empty() ? "" : ", ", where, n);
  }
  s += fmt::format("  videos     {} taken, {} paid{}\n", taken, mVideosPaid,
                   by_place.empty() ? "" : "  (" + by_place + ")");
  std::string free;
  for (const auto& [kind, n] : mFreeRewards)
    free += fmt::format("{}{} {}", free.empty() ? "" : ", ", kind, n);
  s += fmt::format("  free       {}   chapter switches {}\n", free.empty() ? "none" : free, mChapterSwitches);
  s += fmt::format("  simulated  {:.1f} s in {} frames\n", mSimulatedSeconds, mFrames);
  s += fmt::format("  state hash {} ({})\n", Hex(StateHash()), kArch);
  s += fmt::format("  wall       {:.2f} s   speed-up {:.1f}x   {:.0f} frames/s\n", mWallSeconds, speedup(),
                   framesPerSecond());
  if (!mError.empty()) s += "  error      " + mError + "\n";
  return s;
}

// The options have been moved from by the time the body runs, so it reads mOptions and not the
// parameter. The seed alone sets the random state, which is what makes the bot's choices
// repeatable.
Autoplay::Autoplay(AutoplayOptions options) : mOptions(std::move(options)) {
  mRng = mOptions.seed * 0x9E3779B97F4A7C15ull + 0xA5A5A5A5ull;
  mReport.mSeed = mOptions.seed;
  mReport.mArrowSkill = ArrowSkillName(mOptions.arrowSkill);
}

Autoplay::~Autoplay() = default;

// The state advances by a fixed odd step and the output is a scrambled copy of it, so the number
// of calls made so far decides the next value. An extra draw anywhere shifts all later choices of
// the run.
uint64_t Autoplay::NextRandom() {  // splitmix64
  uint64_t z = (mRng += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Both ends are included: RandomInt(0, 75) can give 76 different values. hi must not be below lo,
// since hi equal to lo - 1 would make the divisor zero.
int Autoplay::RandomInt(int lo, int hi) {
  return lo + static_cast<int>(NextRandom() % static_cast<uint64_t>(hi - lo + 1));
}

// While the run is going the wall time is brought up to date on each call; once it is done, the
// value Step stored at the end stays as it is.
const AutoplayReport& Autoplay::report() {
  if (mStartWallNs >= 0 && !mDone) mReport.mWallSeconds = static_cast<double>(WallNs() - mStartWallNs) * 1e-9;
  return mReport;
}

// Step calls this ahead of its check for Finished, so the closing figures are still filled in
// during the same call and the report is complete despite the error.
void Autoplay::Fail(const std::string& why) {
  mReport.mError = why;
  mPhase = Phase::Finished;
}

// Taps the middle of a button, but only if a player could press it there: active, interactable and
// not covered. On false nothing was injected and no pause was set, so callers can chain attempts
// until one lands.
bool Autoplay::TryTap(eng::Button* button) {
  if (!button || !Active(button->gameObject()) || !button->IsInteractable()) return false;
  eng::RectTransform* rect = eng::RectTransform::Of(button->gameObject());
  const eng::Vec4 r = rect->GetScreenRect();
  // The rectangle is x, y, width and height: (100, 40, 200, 60) gives the point (200, 70).
  const eng::Vec2 at(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
  if (!HitsButton(at, button->gameObject())) return false;
  eng::InputInjector::Tap(at);
  mWaitFrames = kTapPause;
  return true;
}

bool Autoplay::TryTap(eng::GameObject* button_object) {
  return button_object && TryTap(button_object->GetComponent<eng::Button>());
}

// Takes a video offer at most once per place until FinishBattle clears the set. The place is
// marked only after the tap has landed, so a button that is still covered or disabled can be tried
// again on a later frame.
bool Autoplay::TryVideo(eng::Button* button, const std::string& where) {
  if (mTriedVideos.count(where) || !TryTap(button)) return false;
  mTriedVideos.insert(where);
  ++mReport.mVideos[where];
  return true;
}

bool Autoplay::TryVideo(eng::GameObject* button_object, const std::string& where) {
  return button_object && TryVideo(button_object->GetComponent<eng::Button>(), where);
}

// A person watches the video to its end; the end card closes by itself.
bool Autoplay::WatchVideo() {
  // Returns true while the overlay exists, which makes Step hold back all other decisions. The
  // first call after it has gone books the payment and clears the flag, so one video is counted
  // once.
  if (!eng::AdVideoOverlay::VideoRoot()) {
    if (mVideoPaid) ++mReport.mVideosPaid;
    mVideoPaid = false;
    return false;
  }
  // Remembered as soon as it is seen, because the text can no longer be read once the overlay has
  // closed.
  if (eng::AdVideoOverlay::CountdownText() == "Reward earned!") mVideoPaid = true;
  return true;
}

// Panels that open on the way (cards, rewards, the tutorial, the unlock chart, rating) are
// closed or claimed first, topmost first: a covered button is never tapped.
bool Autoplay::HandlePanels() {
  // Returns true after at most one tap. A panel that shows but cannot be tapped yet does not end
  // the search: the later panels are tried, and if none takes a tap the phase handler runs as
  // usual.
  MainUI* ui = MainUI::mInstance;
  if (!ui) return false;
  if (Showing(ui->mCoursePanel)) {
    CoursePanel* c = ui->mCoursePanel.Get();
    if (TryTap(c->mCource1Button.Get()) || TryTap(c->mCloseButton.Get())) return true;
  }
  if (Showing(ui->mRateGamePanel) && TryTap(ui->mRateGamePanel->mBackButton.Get())) return true;
  if (Showing(ui->mGetTeamPanel)) {
    GetTeamPanel* card = ui->mGetTeamPanel.Get();
    // The reroll is tried first and at most once per battle; after that, or with no reroll on
    // offer, the card is claimed.
    if ((card->mReroolable && TryVideo(card->mVideoButton.Get(), "Reroll")) ||
        TryTap(card->mClaimButton.Get()))
      return true;
  }
  // ShotOnce sits between the two tests because it always returns true: the picture is taken while
  // the panel is up, before the tap that closes it.
  if (Showing(ui->mDailyPanel) && ShotOnce("reward_daily.png") &&
      TryTap(ui->mDailyPanel->mClaimButton.Get())) {
    ++mReport.mFreeRewards["Daily"];
    return true;
  }
  if (Showing(ui->mWeekPanel) && TryTap(ui->mWeekPanel->mClaimButton.Get())) {
    ++mReport.mFreeRewards["Week"];
    return true;
  }
  if (Showing(ui->mUnlockTeamPanel) && TryTap(ui->mUnlockTeamPanel->mBackButton.Get())) return true;
  if (Showing(ui->mLevelUpSix)) {
    // mWantUpgrade is set by TryOpenUpgrade. With it, the first item whose video button takes a
    // tap is used; without it the panel is simply closed.
    if (mWantUpgrade)
      for (const auto& ref : ui->mLevelUpSix->mLevelUpItem)
        if (LevelUpItem* item = ref.Get(); item && TryVideo(item->mButton.Get(), "Upgrade6")) {
          mWantUpgrade = false;
          return true;
        }
    // Cleared even when no item could be tapped, so the next visit goes straight to the close
    // button instead of trying the upgrades again.
    mWantUpgrade = false;
    if (TryTap(ui->mLevelUpSix->mCloseButton.Get())) return true;
  }
  if (Showing(ui->mSettingPanel) && TryTap(ui->mSettingPanel->mBackButton.Get())) return true;
  if (Showing(ui->mShopPanel)) {
    ShopPanel* shop = ui->mShopPanel.Get();
    // The video is filed under the same place name that TryShopFreeTeam tests, so after this tap
    // the bot does not open the shop for it again before the next battle.
    if (shop->freeAvailable() && TryVideo(shop->mFreeVideoPackButton.Get(), "ShopFreeDraw")) {
      ++mReport.mFreeRewards["ShopFree"];
      return true;
    }
    if (TryTap(shop->mBackButton.Get())) return true;
  }
  return false;
}

// Queues a drag that Step plays back one action per frame ahead of everything else: press, six
// moves, release and three idle frames, eleven in all. The actions run after this call has
// returned, so they capture their points by value.
void Autoplay::PlanDrag(eng::Vec2 from, eng::Vec2 to) {
  mPlan.push_back([from] { eng::InputInjector::PointerDown(from); });
  for (int i = 1; i <= kDragSteps; ++i) {
    // Evenly spaced points that end exactly on the target: a drag from x = 0 to x = 60 moves to
    // 10, 20, 30, 40, 50 and 60.
    const eng::Vec2 p = from + (to - from) * (static_cast<float>(i) / kDragSteps);
    mPlan.push_back([p] { eng::InputInjector::PointerMove(p); });
  }
  mPlan.push_back([to] { eng::InputInjector::PointerUp(to); });
  for (int i = 0; i < kTapPause; ++i) mPlan.push_back([] {});
}

// Two equal teams below the merge limit: drag the later one onto the earlier one.
bool Autoplay::TryMerge() {
  RobotGridManager* grid = RobotGridManager::mInstance;
  if (!grid || !grid->gameObject()->activeInHierarchy()) return false;
  eng::Camera* camera = grid->mCamera.Get() ? grid->mCamera.Get() : eng::Camera::main();
  if (!camera) return false;
  const int limit = RobotTeamManager::mInstance ? RobotTeamManager::mInstance->mLevelMaxLimit : 7;
  // Earliest usable cell for each team id. With ids 101, 203, 101 in grid order, the third cell
  // finds the first one here and is dragged onto it.
  std::map<int, RobotGrid*> first_of_id;
  for (const auto& ref : grid->mGridList) {
    RobotGrid* cell = ref.Get();
    RobotTeam* team = cell ? cell->team() : nullptr;
    // The last two digits of the id are the level; a team at the limit is left out because it
    // cannot be merged further.
    if (!team || !cell->mIsUnlock || !team->gameObject()->activeInHierarchy() || team->mTeamID % 100 >= limit)
      continue;
    auto [it, fresh] = first_of_id.try_emplace(team->mTeamID, cell);
    if (fresh) continue;
    const eng::Vec3 a = camera->WorldToScreenPoint(cell->transform()->position());
    const eng::Vec3 b = camera->WorldToScreenPoint(it->second->transform()->position());
    // A depth of zero or less means the point is not in front of the camera, and its screen
    // position would be meaningless.
    if (a.z <= 0 || b.z <= 0) continue;
    const eng::Vec2 from(a.x, a.y), to(b.x, b.y);
    if (eng::EventSystem::RaycastTop(from) || eng::EventSystem::RaycastTop(to)) continue;  // under a button
    PlanDrag(from, to);
    // Counted when the drag is planned, not when the game has carried it out.
    ++mReport.mMerges;
    return true;
  }
  return false;
}

// Drags a level-one team to the trash can to free a cell. StepMainScreen asks for this after
// TryMerge has found no pair, so a team that could be merged now is not thrown away.
bool Autoplay::TryRecycle() {
  RobotGridManager* grid = RobotGridManager::mInstance;
  MainPanel* main = MainUI::mInstance ? MainUI::mInstance->mMainPanel.Get() : nullptr;
  if (!grid || !main || !grid->gameObject()->activeInHierarchy() || !main->mTrash_Can) return false;
  if (account::GetInt(key::kLevel, 1) < main->mRecycleCardLevel || !grid->IsGridFull()) return false;
  eng::Camera* camera = grid->mCamera.Get() ? grid->mCamera.Get() : eng::Camera::main();
  if (!camera) return false;
  // Searched from the end of the grid, so the last level-one team that can be reached goes and the
  // earlier ones stay.
  for (auto it = grid->mGridList.rbegin(); it != grid->mGridList.rend(); ++it) {
    RobotGrid* cell = it->Get();
    RobotTeam* team = cell ? cell->team() : nullptr;
    if (!team || !cell->mIsUnlock || team->mTeamID % 100 != 1) continue;
    const eng::Vec3 a = camera->WorldToScreenPoint(cell->transform()->position());
    if (a.z <= 0 || eng::EventSystem::RaycastTop({a.x, a.y})) continue;
    const eng::Vec4 r = eng::RectTransform::Of(main->mTrash_Can.Get())->GetScreenRect();
    PlanDrag({a.x, a.y}, {r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    ++mReport.mRecycled;
    return true;
  }
  return false;
}

// Opens the six-star panel only when an upgrade could go through: a video is ready, none was spent
// on this since the last battle, and a level-five team in the line-up is affordable. HandlePanels
// does the upgrade itself once the panel shows.
bool Autoplay::TryOpenUpgrade() {
  MainPanel* main = MainUI::mInstance ? MainUI::mInstance->mMainPanel.Get() : nullptr;
  const RobotTeamManager* teams = RobotTeamManager::mInstance;
  if (!main || !teams || mTriedVideos.count("Upgrade6") || !AdManager::VideoReady()) return false;
  const int coins = account::GetInt(key::kMoney, 0);
  for (const auto& ref : teams->mTeamInBattleList)
    if (const RobotTeam* t = ref.Get(); t && t->mTeamID % 100 == 5 &&
                                        coins >= LevelUpSix::Price(t->mTeamID) &&
                                        TryTap(main->mUnLockSixBtn.Get())) {
      mWantUpgrade = true;
      return true;
    }
  return false;
}

// A chapter that has just opened is tried once: the current chapter's icon, then another chapter.
// After one battle there the bot goes back to the chapter it left, as a player who had a look
// does, so a long run keeps to the story's order.
bool Autoplay::TrySwitchChapter(MainPanel* main) {
  MainUIChapterArea* area = main->mMainUIChapterArea.Get();
  if (!area || !Active(area->mCurrentRoot.Get())) return false;
  const std::string current = BattleTable::mInstance ? BattleTable::mInstance->mChapter : "";
  // Going back needs a remembered chapter, enough battles since leaving it, and a current chapter
  // that is not already that one.
  const bool going_back =
      !mChapterLeft.empty() && mReport.mBattles >= mChapterLeftAt && current != mChapterLeft;
  // A first visit is made only while the account does not have this key; the way back is exempt,
  // or the bot would stay in the chapter it went to look at.
  if (!going_back && account::Has(key::kChangeChapter)) return false;
  if (!area->isRowShowing()) {
    // Restarted while the row is hidden, so the wait below counts from when it opens.
    mChapterRowFrames = 0;
    return TryTap(area->mCurrentButton.Get());
  }
  // The row fades in first; a player reads it before choosing.
  if (++mChapterRowFrames < kChapterRowWait) return true;
  ShotOnce("chapter_area.png");
  // On the way back only the chapter that was left qualifies; otherwise the first unlocked chapter
  // other than the current one does.
  for (const auto& ref : area->mMainUIChapterItemList)
    if (MainUIChapterItem* item = ref.Get(); item && !item->mIsLocked && item->ChapterName() != current &&
                                             (!going_back || item->ChapterName() == mChapterLeft))
      if (TryTap(item->mButton.Get())) {
        ++mReport.mChapterSwitches;
        if (going_back) {
          mChapterLeft.clear();
        } else {
          mChapterLeft = current;
          // A switch made after 12 finished battles stores 13, so one more battle has to end
          // before the way back opens.
          mChapterLeftAt = mReport.mBattles + 1;
        }
        return true;
      }
  return false;
}

// The shop is opened when its free team can be had now.
bool Autoplay::TryShopFreeTeam(MainPanel* main) {
  // Opening the shop is useless unless the video can be watched there, so the earlier attempt, the
  // loaded video and the cooldown are all checked first.
  if (mTriedVideos.count("ShopFreeDraw") || !AdManager::VideoReady() || !AdManager::mInstance) return false;
  const ConfigManager* cfg = ConfigManager::mInstance;
  const std::chrono::duration<double> since = eng::Clock::Now() - AdManager::mInstance->mLastFreeVideoTime;
  // Elapsed time comes from the world clock, which RunAutoplay ties to virtual time, so the
  // cooldown runs out at the same frame in a repeated run. Without a configuration an hour is
  // assumed.
  if (since.count() < (cfg ? cfg->mAdCDInSecond : 3600.0)) return false;
  eng::Transform* open = main->transform()->Find("ShopButton");
  return open && TryTap(open->gameObject()->GetComponent<eng::Button>());
}

// The tap is read on the next frame, when the arrow has moved on by about what it moved in the
// last one: the skilled bot taps when that next angle lands on its target.
bool Autoplay::ArrowReady() {
  // Returns true on the frame to tap. Each call stores the angle and frame for the next one, so it
  // has to be called on consecutive frames while aiming. The random bot, or a missing arrow, never
  // waits here.
  if (mOptions.arrowSkill == ArrowSkill::random) return true;
  const BattleManager* battle = BattleManager::mInstance;
  const BattleArrow* arrow = battle ? battle->mBattleArrow.Get() : nullptr;
  const eng::Transform* pointer = arrow ? arrow->mArrow.Get() : nullptr;
  if (!pointer) return true;
  const float angle = BattleArrow::SignedAngle(pointer->localEulerAngles().z);
  const int64_t frame = eng::Time::frameCount();
  const bool seen_last_frame = mArrowLastFrame == frame - 1;
  const float step = angle - mArrowLast;
  mArrowLast = angle;
  mArrowLastFrame = frame;
  // After a gap, such as a handled panel, the difference spans more than one frame and is no
  // measure of speed; this call then only takes a fresh sample.
  if (!seen_last_frame) return false;
  if (step == 0) return true;  // the arrow stands still (a perfect start was bought)
  const float next = angle + step;
  // Half a step either way: moving from 10 to 14 degrees predicts 18, and a target from 16 to 20
  // is accepted. At steady speed the windows of successive frames join up, so a swing across the
  // target does not skip over it.
  return std::fabs(next - mArrowTarget) <= std::fabs(step) * 0.5f;
}

void Autoplay::StepMainScreen() {
  MainUI* ui = MainUI::mInstance;
  MainPanel* main = ui ? ui->mMainPanel.Get() : nullptr;
  if (!main || !Active(main->gameObject()) || ui->IsNextBattleRunning()) return;
  // The baseline is taken on the first visit to the main screen, so upgrades the account already
  // had are not credited to the run. A negative value means not taken yet.
  if (mUpgradesAtStart < 0) mUpgradesAtStart = UpgradesSoFar();
  mReport.mUpgrades6 = UpgradesSoFar() - mUpgradesAtStart;
  // The order is the bot's strategy: tidy and strengthen the board, collect the video offers, look
  // at chapters and shop, spend coins, and only then start. Each success ends this frame, and the
  // list begins again from the top on a later one.
  if (ShopBusy() || TryMerge() || TryRecycle() || TryOpenUpgrade()) return;
  if (TryVideo(main->mPrefectBtn.Get(), "Perfect")) return;
  for (const auto& ref : main->mMainPanelVideoItemList)
    if (MainPanelVideoItem* item = ref.Get())
      if (TryVideo(item->mFreeButton.Get(), item->isTeamItem() ? "MainUIFreeDraw" : "MainUIFreeGrid")) return;
  if (TrySwitchChapter(main) || TryShopFreeTeam(main)) return;
  if (TryTap(ChooseShopButton())) return;
  // -1 means no delay has been drawn for this battle, a positive value counts down, and 0 means
  // ready to tap. Drawing it once here also fixes the aim and takes a single picture of the board.
  if (mStartDelay < 0) {
    mStartDelay = RandomInt(0, kArrowMaxWait);
    if (mOptions.arrowSkill != ArrowSkill::random) {
      // Anywhere inside the grade's limit ("Good" or "Perfect"), kept a few degrees clear of it:
      // a player who always stops the arrow in time still stops it at a different angle, and
      // the angle steers the march.
      const ConfigManager* cfg = ConfigManager::mInstance;
      const bool good = mOptions.arrowSkill == ArrowSkill::good;
      const size_t entry = good ? 0 : 3;
      const float limit = cfg && cfg->mPerfectAngle.size() > entry ? cfg->mPerfectAngle[entry] - 3.0f
                          : good                                   ? 40.0f
                                                                   : 5.0f;
      // Draws a fraction from -1 to 1 in steps of 0.001 and scales it by the limit: a draw of 500
      // with a limit of 40 aims at -20 degrees. The lower bound of 0 covers a configured angle
      // smaller than the three-degree margin.
      mArrowTarget = (static_cast<float>(RandomInt(0, 2000)) / 1000.0f - 1.0f) * std::max(0.0f, limit);
    }
    Shot(fmt::format("battle_{:03}_main.png", mReport.mBattles + 1));  // the board as it goes into battle
  }
  if (mStartDelay > 0) {
    --mStartDelay;
    return;
  }
  if (!ArrowReady()) return;
  // Copied while the table still describes the battle about to start, and kept only if the tap
  // lands.
  const BattleTable* table = BattleTable::mInstance;
  const int level = table ? table->mLevel : 0;
  const std::string chapter = table ? table->mChapter : "";
  const int chapter_level = table ? table->mChapterLevel : 0;
  const bool boss = table && table->IsBossBattle();
  mStartDelay = -1;
  // On a miss the random bot draws a new delay, while a skilled one goes back to 0 and keeps its
  // target, since a delay of -1 would draw another.
  if (!TryTap(main->mStartButton.Get())) {
    if (mOptions.arrowSkill != ArrowSkill::random) mStartDelay = 0;  // keeps its aim
    return;
  }
  mBattleLevel = level;
  mBattleChapter = chapter;
  mBattleChapterLevel = chapter_level;
  mBattleBoss = boss;
  // Step raises this on each frame from now on, so the record also covers the time on the result
  // panel.
  mBattleFrames = 0;
  mBattleStartTime = eng::Time::unscaledTime();
  mPhase = Phase::Battle;
  mPhaseFrames = 0;
}

// Waits for a result panel, then captures the outcome, hash and strengths on the first frame it is
// noticed, before any button there is pressed. A battle over the time limit is left through the
// back button instead.
void Autoplay::StepBattle() {
  MainUI* ui = MainUI::mInstance;
  if (!ui) return;
  if (Showing(ui->mBattleWinPanel) || Showing(ui->mBattleLosePanel) || Showing(ui->mBattleWinBossPanel)) {
    mBattleResult = Showing(ui->mBattleLosePanel) ? "lose" : "win";
    mBattleHash = SceneStateHash();
    mBattleArrow = BattleTable::mInstance ? ArrowResultName(BattleTable::mInstance->mArrowResult) : "";
    if (const RobotTeamManager* teams = RobotTeamManager::mInstance) {
      mBattleArmy = SideStrength(teams->mTeamInBattleList);
      mBattleEnemy = SideStrength(teams->mEnemyTeamInBattleList);
    }
    mResultShot = false;
    mLoseReadFrames = 0;
    mPhase = Phase::Result;
    mPhaseFrames = 0;
    return;
  }
  if (mPhaseFrames == 90) Shot(fmt::format("battle_{:03}_fight.png", mReport.mBattles + 1));
  if (eng::Time::unscaledTime() - mBattleStartTime > mOptions.maxBattleSeconds) {
    GamingPanel* hud = ui->mGamingPanel.Get();
    // If the button cannot be tapped now, the attempt is repeated on later frames; Step allows
    // another 60 seconds before it fails the run.
    if (hud && TryTap(hud->mBackButton.Get())) {
      mBattleResult = "abandoned";
      mBattleHash = SceneStateHash();
      mBattleArrow = BattleTable::mInstance ? ArrowResultName(BattleTable::mInstance->mArrowResult) : "";
      FinishBattle(mBattleResult);
    }
  }
}

// Waits until the panel has finished its count, then takes the video offer once and leaves by the
// next button. When the video is over, its place is already marked as tried, so the same code goes
// on to the next button.
void Autoplay::StepResult() {
  MainUI* ui = MainUI::mInstance;
  if (!ui) return;
  eng::GameObject* next = nullptr;
  eng::Button* video = nullptr;
  const char* where = "";
  if (BattleWinPanel* w = ui->mBattleWinPanel.Get(); w && w->state() == BattleResultPanel::State::RollDone) {
    next = w->mButtonNext.Get();
    video = w->mVideoButton.Get();
    where = "WinX3";
  } else if (BattleLosePanel* l = ui->mBattleLosePanel.Get();
             l && l->state() == BattleResultPanel::State::RollDone) {
    next = l->mButtonNext.Get();
    video = l->mVideoButton.Get();
    where = "LoseX3";
    // From level 40 leaving the panel offers a perfect start, but only with a video loaded: after
    // the x3 video the player reads the tripled coins while the next one loads.
    if (mTriedVideos.count(where) && account::GetInt(key::kLevel, 1) >= BattleLosePanel::kPerfectOfferLevel &&
        !AdManager::VideoReady() && ++mLoseReadFrames < kLoseReadFrames)
      return;
  } else if (BattleWinBossPanel* b = ui->mBattleWinBossPanel.Get(); b && b->isShowing()) {
    next = b->mButtonNext.Get();
    video = b->mVideoButton.Get();
    where = "BossReroll";
  }
  if (!next || !Active(next)) return;
  // The flag keeps this to one picture per battle, taken before the video can change the figures
  // on the panel.
  if (!mResultShot) Shot(fmt::format("battle_{:03}_result.png", mReport.mBattles + 1));
  mResultShot = true;
  if (TryVideo(video, where)) return;
  if (TryTap(next)) FinishBattle(mBattleResult);
}

void Autoplay::FinishBattle(const std::string& result) {
  // A new battle makes the video offers available again; without this each place would be used
  // once in the whole run.
  mTriedVideos.clear();
  ++mReport.mBattles;
  if (result == "win")
    ++mReport.mWins;
  else if (result == "lose")
    ++mReport.mLosses;
  else
    ++mReport.mAbandoned;
  // The count was raised first, so records are numbered from 1. The 0 stands in for the coins,
  // which StepReturning fills in once the game has settled.
  mReport.mBattleList.push_back({mReport.mBattles, mBattleLevel, mBattleChapter, mBattleChapterLevel,
                                 mBattleBoss, result, mBattleArrow, mBattleArmy, mBattleEnemy, 0,
                                 mBattleFrames, mBattleHash});
  mPhase = Phase::Returning;
  mPhaseFrames = 0;
}

// Back on the main screen once the rebuild is over; the coins then include everything paid.
void Autoplay::StepReturning() {
  MainUI* ui = MainUI::mInstance;
  MainPanel* main = ui ? ui->mMainPanel.Get() : nullptr;
  // mPhaseFrames is held at 0 while a video plays, so the lower bound also lets one extra frame
  // pass after a video closes.
  if (!main || !Active(main->gameObject()) || ui->IsNextBattleRunning() || mPhaseFrames < 2) return;
  mReport.mBattleList.back().mCoinsAfter = account::GetInt(key::kMoney, 0);
  // Comes after the coins are stored and relies on the record FinishBattle added, because Progress
  // prints the last entry of the list.
  Progress(false);
  mPhase = mReport.mBattles >= mOptions.battles ? Phase::Finished : Phase::MainScreen;
  mPhaseFrames = 0;
}

// Does one frame's worth of work and returns whether the run goes on. The first branch that
// applies takes the whole frame, so a drag cannot be broken up by a tap, nor a video by the panels
// behind it.
bool Autoplay::Step() {
  if (mDone) return false;
  if (mStartWallNs < 0) mStartWallNs = WallNs();
  ++mPhaseFrames;
  ++mBattleFrames;
  const Phase before = mPhase;

  if (!mPlan.empty()) {
    // Taken out of the queue before it runs, so the action does not depend on the queue's storage.
    auto action = std::move(mPlan.front());
    mPlan.pop_front();
    action();
  } else if (mWaitFrames > 0) {
    --mWaitFrames;
  } else if (WatchVideo()) {
    mPhaseFrames = 0;  // a video plays: that is progress
  } else if (mPhase == Phase::StartUp) {
    if (MainUI::mInstance && MainUI::mInstance->mStartUpFinished) {
      mReport.mLevelStart = account::GetInt(key::kLevel, 1);
      mPhase = mOptions.battles > 0 ? Phase::MainScreen : Phase::Finished;
      mPhaseFrames = 0;
    }
  } else if (!HandlePanels()) {
    switch (mPhase) {
      case Phase::MainScreen:
        StepMainScreen();
        break;
      case Phase::Battle:
        StepBattle();
        break;
      case Phase::Result:
        StepResult();
        break;
      case Phase::Returning:
        StepReturning();
        break;
      default:
        break;
    }
  } else {
    mPhaseFrames = 0;  // a panel was handled: that is progress
  }

  // The counter restarts on a phase change, a handled panel or a playing video, so reaching the
  // limit means none of these happened for all that time. Battles are left out because the time
  // limit below covers them.
  if (mPhase == before && mPhaseFrames > kStuckFrames && mPhase != Phase::Battle)
    Fail(fmt::format("stuck for {} frames (phase {}, battle {})", mPhaseFrames, static_cast<int>(mPhase),
                     mReport.mBattles + 1));
  if (mPhase == Phase::Battle &&
      eng::Time::unscaledTime() - mBattleStartTime > mOptions.maxBattleSeconds + 60)
    Fail(fmt::format("battle {} could not be ended", mReport.mBattles + 1));

  ++mReport.mFrames;
  mReport.mSimulatedSeconds = eng::Time::unscaledTime();
  // Reached in the same call in which the phase became Finished, whether by success or by Fail, so
  // both ways out get their closing figures once.
  if (mPhase == Phase::Finished) {
    mReport.mLevelEnd = account::GetInt(key::kLevel, 1);
    mReport.mChapterEnd = account::GetString(key::kCurrentChapter, "01");
    mReport.mCoinsEnd = account::GetInt(key::kMoney, 0);
    // Stays untouched when the run ended before the main screen was reached, because there is no
    // baseline to subtract.
    if (mUpgradesAtStart >= 0) mReport.mUpgrades6 = UpgradesSoFar() - mUpgradesAtStart;
    mReport.mWallSeconds = static_cast<double>(WallNs() - mStartWallNs) * 1e-9;
    Progress(true);
    mDone = true;
  }
  return !mDone;
}

void Autoplay::Progress(bool final_line) {
  FILE* out = mOptions.out;
  if (!out) return;
  const int level = account::GetInt(key::kLevel, 1);
  const std::string chapter = account::GetString(key::kCurrentChapter, "01");
  const int coins = account::GetInt(key::kMoney, 0);
  // At least 1, since a run of zero battles also ends with a call here and the bar divides by
  // this.
  const int n = std::max(1, mOptions.battles);
  if (mOptions.terminal) {
    constexpr int kWidth = 24;
    // Integer arithmetic: 3 of 10 battles give 72 / 10, so 7 marks and 17 dashes. The cap keeps
    // the dash count from going negative.
    const int filled = std::min(kWidth, mReport.mBattles * kWidth / n);
    // The carriage return redraws the same line; the newline is written only at the end of the
    // run.
    std::fprintf(out, "\r[%s%s] battle %d/%d  level %d  chapter %s  coins %d  W%d L%d ",
                 std::string(filled, '#').c_str(), std::string(kWidth - filled, '-').c_str(),
                 mReport.mBattles, mOptions.battles, level, chapter.c_str(), coins, mReport.mWins,
                 mReport.mLosses);
    if (final_line) std::fputc('\n', out);
  } else if (!final_line) {
    // Needs at least one finished battle. The closing call, which may come without any, does not
    // enter this branch and prints nothing.
    const BattleRecord& b = mReport.mBattleList.back();
    std::fprintf(out, "battle %d/%d %-9s level %d  chapter %s  coins %d  wins %d  losses %d", b.mBattle,
                 mOptions.battles, b.mResult.c_str(), level, chapter.c_str(), coins, mReport.mWins,
                 mReport.mLosses);
    // What the game holds, for the soak: the resident size also counts the allocator's own keep.
    if (const auto heap = eng::HeapInUseBytes()) std::fprintf(out, "  heap %zu KB", *heap / 1024);
    std::fputc('\n', out);
  }
  std::fflush(out);
}

// A shot of a panel the first time the bot is about to press it; always true, so it chains.
bool Autoplay::ShotOnce(const std::string& name) {
  if (mShotsTaken.insert(name).second) Shot(name);
  return true;
}

void Autoplay::Shot(const std::string& name) {
  // Pictures need both a callback and a directory; without either the call does nothing, so
  // callers need not check.
  if (!mOptions.screenshot || mOptions.screenshotDir.empty()) return;
  std::error_code ec;
  // The error is not acted on, and an existing directory is not one. Whether the picture could be
  // written is left to the callback.
  std::filesystem::create_directories(mOptions.screenshotDir, ec);
  mOptions.screenshot((std::filesystem::path(mOptions.screenshotDir) / name).string());
}

AutoplayReport RunAutoplay(AutoplayOptions options, int64_t max_frames) {
  eng::Engine* engine = eng::Engine::Instance();
  if (!engine) return {};
  // The world clock starts at a fixed noon and follows the virtual clock, so a run repeats
  // whatever the hour it is started (day changes open the daily reward).
  const auto base = eng::Clock::ParseLocalMoment(kStartMoment).value_or(eng::Clock::Now());
  // Sets the world clock to the start moment plus the virtual seconds elapsed. It is called again
  // after each tick, because the set time does not move by itself.
  const auto pin = [&] {
    eng::Clock::SetNowForTesting(base + std::chrono::duration_cast<eng::Clock::TimePoint::duration>(
                                            std::chrono::duration<double>(eng::Time::unscaledTime())));
  };
  // Done before the first scene is loaded, so start-up already sees the fixed date.
  pin();
  eng::SceneManager::LoadScene(scenes::kStartUp);
  Autoplay bot(std::move(options));
  int64_t frames = 0;
  // Step comes before Tick so that the tick processes the input just injected. When Step reports
  // the end, no further tick runs and the final state stays as it was recorded.
  while (bot.Step() && !engine->quitRequested()) {
    engine->Tick();
    pin();
    // Zero or less means no limit.
    if (max_frames > 0 && ++frames >= max_frames) break;
  }
  AutoplayReport report = bot.report();
  // A quit request or the frame limit can end the loop early. That must not pass for success, but
  // an error already recorded is kept.
  if (!bot.done() && report.mError.empty()) report.mError = "stopped before the last battle";
  // Releases the clock, so code that runs after the bot sees real time again.
  eng::Clock::SetNowForTesting(std::nullopt);
  return report;
}

// Gives the run a data directory of its own, so that it does not touch the player's save. If none
// can be made, mPath stays empty and no override is set.
ScratchDataDir::ScratchDataDir(bool wanted) {
  if (!wanted) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = fs::temp_directory_path(ec);
  if (ec) return;
  for (int i = 0; i < 1000 && mPath.empty(); ++i) {
    const fs::path dir = root / fmt::format("gearstrike-autoplay-{}-{}", ::getpid(), i);
    // create_directory returns true only when it made the directory itself, so one left over from
    // an earlier process with the same id is passed by and the next number is tried.
    if (fs::create_directory(dir, ec)) mPath = dir.string();
  }
  if (!mPath.empty()) eng::StoragePaths::SetDataDirOverride(mPath);
}

ScratchDataDir::~ScratchDataDir() {
  // An empty path means no directory was made here, so there is nothing to remove. The error code
  // form of remove_all keeps file system errors from throwing out of the destructor.
  if (mPath.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(mPath, ec);
}

// Returns 0 only if the bot finished without error, no save failed and a requested report was
// written; otherwise 1.
int PlayAutoplay(const GameOptions& options, std::function<bool(const std::string& path)> screenshot) {
  AutoplayOptions bot;
  bot.battles = options.autoplay;
  bot.seed = options.seed.value_or(1);  // RunGame has drawn one when none was given
  bot.arrowSkill = ArrowSkillFromName(options.arrowSkill).value_or(ArrowSkill::random);
  bot.out = stdout;
  // A terminal gets a bar that redraws itself, while a file or pipe gets one line per battle.
  bot.terminal = ::isatty(::fileno(stdout)) != 0;
  bot.screenshot = std::move(screenshot);
  bot.screenshotDir = options.screenshots;
  const AutoplayReport report = RunAutoplay(std::move(bot));
  std::fputs(report.Summary().c_str(), stdout);
  std::fflush(stdout);
  int code = report.mError.empty() ? 0 : 1;
  if (!report.mError.empty()) {
    std::fprintf(stderr, "gearstrike: autoplay: %s\n", report.mError.c_str());
    if (RunRecorder* recorder = RunRecorder::Instance()) recorder->Problem("autoplay: " + report.mError);
  }
  // A run whose progress did not all reach the disk is no success, whatever the bot reached.
  if (const DataManager* store = DataManager::mInstance; store && store->lastSaveStatus().mFailures > 0) {
    // The count covers the whole run, so an early failure still fails it even when the last save
    // went through; the message says which case it was.
    const SaveStatus& s = store->lastSaveStatus();
    std::fprintf(stderr, "gearstrike: autoplay: %llu save(s) failed%s%s\n",
                 static_cast<unsigned long long>(s.mFailures), s.mOk ? " (the last one succeeded)" : ": ",
                 s.mOk ? "" : s.mError.c_str());
    code = 1;
  }
  if (!options.report.empty()) {
    // Written after a failed run too, with the error inside, so a caller can see how far the bot
    // got. An atomic write leaves no half-written report behind.
    const eng::WriteResult written = eng::WriteFileAtomic(options.report, report.ToJson().dump(2) + "\n");
    if (!written) {
      std::fprintf(stderr, "gearstrike: report %s: %s\n", options.report.c_str(), written.error.c_str());
      code = 1;
    }
  }
  return code;
}

}  // namespace gs::app
