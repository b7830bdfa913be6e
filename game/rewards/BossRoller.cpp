/*
 * Draws a boss reward in two independent weighted draws, one for the kind and one for the stars.
 * StartRoll() takes the table row for the current boss and dresses the wheels, Update() turns the
 * middle slots, SetRollNumber() fixes the result and RollFinish() reports to the panel. The phase
 * moves Idle, Rolling, Stopped, Finished, and an animation event that arrives out of turn is
 * ignored. Without an animator StartRoll() calls both later steps itself.
 */
#include "game/rewards/BossRoller.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/ConfigManager.h"
#include "game/core/TeamId.h"
#include "game/rewards/BattleWinBossPanel.h"

namespace gs {

namespace {

void Caption(eng::Image* image, const std::string& text) {
  if (!image) return;
  if (eng::Text* t = image->gameObject()->GetComponentInChildren<eng::Text>(true)) t->SetText(text);
}

// An entry of a set by index, else its first entry, else the fallback.
int SetEntry(const std::vector<int>& set, int index, int fallback) {
  if (index >= 0 && static_cast<size_t>(index) < set.size()) return set[static_cast<size_t>(index)];
  return set.empty() ? fallback : set.front();
}

int UniformEntry(const std::vector<int>& set, int fallback) {
  if (set.empty()) return fallback;
  return set[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(set.size())))];
}

}  // namespace

int BossRoller::WeightedPick(const std::vector<int>& weights) {
  // The sum is 64 bits wide so that large weights cannot overflow it; the range of the draw is
  // capped at INT_MAX.
  int64_t sum = 0;
  for (int w : weights) sum += std::max(0, w);
  if (sum <= 0) return 0;
  const int r = eng::Random::Range(0, static_cast<int>(std::min<int64_t>(sum, INT_MAX)));
  int64_t running = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    running += std::max(0, weights[i]);
    // With weights 50, 30, 20, r runs from 0 to 99: 49 gives entry 0, 50 gives entry 1 and 80
    // gives entry 2. An entry of weight 0 does not move the running sum and so is never drawn
    // here.
    if (running >= static_cast<int64_t>(r) + 1) return static_cast<int>(i);
  }
  return 0;
}

const BossRollerConfig* BossRoller::ChooseConfig(const std::vector<BossRollerConfig>& list, int boss_index) {
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  // With three rows, boss index 0 or 1 takes the first, 2 the second and 7 the third.
  const int row = std::clamp(std::min(boss_index, n), 1, n);
  return &list[static_cast<size_t>(row - 1)];
}

void BossRoller::Awake() {
  eng::Ref<BossRoller> self(this);
  if (eng::Animator* a = mAnimator.Get()) {
    a->RegisterEvent(
        "SetRollNumber",
        [self] {
          if (BossRoller* r = self.Get()) r->SetRollNumber();
        },
        this);
    a->RegisterEvent(
        "RollFinish",
        [self] {
          if (BossRoller* r = self.Get()) r->RollFinish();
        },
        this);
  }
}

// While the wheels turn their middle slots run through the kinds and stars they can stop on, in
// order: no draw of its own, so the game's random sequence is the same.
void BossRoller::Update() {
  if (mPhase != Phase::Rolling) return;
  mSpin += eng::Time::unscaledDeltaTime();
  // A long frame catches up: 0.2 s advances two faces and keeps 0.04 s for the next frame.
  while (mSpin >= kFaceStep) {
    mSpin -= kFaceStep;
    ++mFace;
    // The max() keeps the modulo from dividing by zero when a set is empty; SetEntry() then shows
    // 1.
    ShowKind(0, SetEntry(mConfig.mTypeSetInt, mFace % std::max<int>(1, mConfig.mTypeSetInt.size()), 1));
    ShowStar(0, SetEntry(mConfig.mStarSetInt, mFace % std::max<int>(1, mConfig.mStarSetInt.size()), 1));
  }
}

void BossRoller::ResetRolls() {
  // Makes the next roll count as a first one, with the first-roll star weights. The last drawn
  // result is kept.
  mRollTime = 0;
  mPhase = Phase::Idle;
}

void BossRoller::ShowKind(size_t index, int kind) {
  if (index >= mImage1List.size()) return;
  eng::Image* image = mImage1List[index].Get();
  // Picture and name are checked apart, since the lists may differ in length; a kind outside a
  // list leaves that part of the slot as it was.
  if (kind >= 1 && static_cast<size_t>(kind) <= mRobotSpriteList.size())
    mRobotSpriteList[static_cast<size_t>(kind - 1)].ApplyTo(image);
  if (kind >= 1 && static_cast<size_t>(kind) <= mRobotNameList.size())
    Caption(image, mRobotNameList[static_cast<size_t>(kind - 1)]);
}

void BossRoller::ShowStar(size_t index, int star) {
  if (index >= mImage2List.size()) return;
  eng::Image* image = mImage2List[index].Get();
  if (star >= 1 && static_cast<size_t>(star) <= mStarSpriteList.size())
    mStarSpriteList[static_cast<size_t>(star - 1)].ApplyTo(image);
  Caption(image, std::to_string(star));
}

void BossRoller::StartRoll() {
  // Stopped is refused as well, because that roll has yet to report its end.
  if (mPhase == Phase::Rolling || mPhase == Phase::Stopped) return;
  mPhase = Phase::Rolling;
  if (eng::Animator* a = mAnimator.Get()) {
    a->SetEnabled(true);
    a->SetTrigger("Roll");
  }
  if (AudioManager* m = AudioManager::mInstance) AudioManager::PlayUi(m->mRollClip);
  const ConfigManager* cfg = ConfigManager::mInstance;
  const BossRollerConfig* row =
      cfg ? ChooseConfig(cfg->mBossRollerConfigList, cfg->mCurrentBossIndex) : nullptr;
  // A copy, so the turning faces and the final draw use the same row throughout the roll.
  mConfig = row ? *row : BossRollerConfig{};
  // Slots from 1 on get random faces that stay for the roll; slot 0 is left to Update() and the
  // result.
  for (size_t i = 1; i < mImage1List.size(); ++i) ShowKind(i, UniformEntry(mConfig.mTypeSetInt, 1));
  for (size_t i = 1; i < mImage2List.size(); ++i) ShowStar(i, UniformEntry(mConfig.mStarSetInt, 1));
  mSpin = 0;
  mFace = 0;
  ShowKind(0, SetEntry(mConfig.mTypeSetInt, 0, 1));
  ShowStar(0, SetEntry(mConfig.mStarSetInt, 0, 1));
  // Counted before the draw: SetRollNumber() tells the first roll from a reroll by this number,
  // and below it may run at once.
  mRollTime += 1;
  // Without an animation the wheels stop at once.
  if (!mAnimator.Get()) {
    SetRollNumber();
    RollFinish();
  }
}

void BossRoller::SetRollNumber() {
  if (mPhase != Phase::Rolling) return;
  mPhase = Phase::Stopped;
  // WeightedPick() returns a position, not a kind, so the weights must stand in the same order as
  // the set.
  int kind = SetEntry(mConfig.mTypeSetInt, WeightedPick(mConfig.mTypeRateInt), 1);
  const std::vector<int>& star_weights = mRollTime <= 1 ? mConfig.mFirstRateInt : mConfig.mRerollRateInt;
  int star = SetEntry(mConfig.mStarSetInt, WeightedPick(star_weights), 1);
  // A table entry that names no team still gives one: the first kind, stars within the limits.
  if (kind < 1 || kind > team_id::kKindCount) kind = 1;
  // Corrected before it is shown and stored, so the wheels and the team handed out agree; a star
  // entry of 0 becomes 1.
  star = std::clamp(star, 1, team_id::kHighestLevel);
  ShowKind(0, kind);
  ShowStar(0, star);
  mResultRobot = kind;
  mStarResult = star;
}

void BossRoller::RollFinish() {
  if (mPhase != Phase::Stopped) return;
  mPhase = Phase::Finished;
  if (BattleWinBossPanel* panel = mBattleWinBossPanel.Get()) panel->RollFinish();
}

}  // namespace gs
