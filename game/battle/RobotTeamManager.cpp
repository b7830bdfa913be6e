/*
 * Creates player teams from the template catalogue and keeps the list of unlocked kinds that
 * random draws pick from. A request goes from an id, given or drawn by weight, through
 * FindTemplate to CreateTeam, which instantiates the template and records the team in
 * mTeamInBattleList. That list holds references that can go empty when a team is destroyed, so
 * code walking it must test each entry. Unlocks change mUnlockTeam, whose order matters because
 * weights are matched to it by position.
 */
#include "game/battle/RobotTeamManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/log/Log.h"
#include "game/core/AccountKeys.h"
#include "game/core/ConfigManager.h"
#include "game/core/IdListText.h"
#include "game/core/TableText.h"
#include "game/core/TeamId.h"
#include "game/core/UnlockListSave.h"

namespace gs {

namespace {
constexpr const char* kUnlockTeamKey = key::kUnLockTeam;
}

RobotTeamManager* RobotTeamManager::mInstance = nullptr;

RobotTeamManager::RobotTeamManager() {
  mInstance = this;
  TeamCounts::Use(this);
}
RobotTeamManager::~RobotTeamManager() {
  // Cleared only if it still points here: a manager constructed later has taken the pointer over
  // and must keep it.
  if (mInstance == this) mInstance = nullptr;
  if (TeamCounts::Current() == this) TeamCounts::Use(nullptr);
}

std::vector<RobotTeamTemplate> RobotTeamManager::TemplatesUnder(std::string_view prefix) {
  std::vector<RobotTeamTemplate> out;
  for (const std::string& path : eng::Resources::Paths(prefix)) {
    // Only the text after the last slash is parsed; a path whose tail is not a positive number is
    // left out.
    const size_t slash = path.rfind('/');
    int id = 0;
    if (ParseIntField(slash == std::string::npos ? path : path.substr(slash + 1), id) && id > 0)
      out.push_back({id, path});
  }
  // Stable, so templates sharing an id keep their path order, and FindTemplate, which takes the
  // first match, picks predictably.
  std::stable_sort(out.begin(), out.end(), [](const RobotTeamTemplate& a, const RobotTeamTemplate& b) {
    return a.mTeamID < b.mTeamID;
  });
  return out;
}

const RobotTeamTemplate* RobotTeamManager::FindTemplate(int team_id) const {
  for (const auto& t : mTeamTemplateList)
    if (t.mTeamID == team_id) return &t;
  return nullptr;
}

// Every failure returns null before the list is touched, so mTeamInBattleList gains only teams
// that were really created.
RobotTeam* RobotTeamManager::CreateTeam(int team_id, bool reset_scale) {
  const RobotTeamTemplate* t = FindTemplate(team_id);
  if (!t) return nullptr;
  eng::GameObject* go = eng::Resources::Instantiate(t->mPath, transform());
  if (!go) {
    eng::Log::Warn("Team {}: template \"{}\" is not registered", team_id, t->mPath);
    return nullptr;
  }
  RobotTeam* team = go->GetComponent<RobotTeam>();
  if (!team) {
    eng::Log::Warn("Team {}: template \"{}\" has no RobotTeam", team_id, t->mPath);
    // The instance already hangs under the manager, so it is destroyed here or it would stay in
    // the scene without a team.
    eng::Destroy(go);
    return nullptr;
  }
  if (reset_scale) go->transform()->SetLocalScale(eng::Vec3(1));
  mTeamInBattleList.emplace_back(team);
  return team;
}

RobotTeam* RobotTeamManager::GetRobotTeam(int team_id) { return CreateTeam(team_id, true); }

RobotTeam* RobotTeamManager::GetARobotTeam() { return CreateTeam(GetUnlockRobotTeam(), false); }

int RobotTeamManager::DrawUnlockedTeam(const std::vector<int>& unlock_team, const std::vector<int>& weights) {
  if (unlock_team.empty()) return team_id::LevelOne(1);
  std::vector<long long> w(unlock_team.size(), 0);
  long long sum = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    // Negative weights become 0, so the running total never falls and each entry owns one unbroken
    // range of r.
    w[i] = i < weights.size() ? std::max(0, weights[i]) : 0;
    sum += w[i];
  }
  // Capped one below INT_MAX because the next line adds 1, which would otherwise overflow the int.
  sum = std::min<long long>(sum, INT_MAX - 1);
  const long long r = eng::Random::Range(0, static_cast<int>(sum) + 1);
  long long total = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    total += w[i];
    // Weights 50, 30, 20 give r from 0 to 100: 0 to 50 picks the first entry, 51 to 80 the second,
    // 81 to 100 the third. If all weights are 0, r is 0 and the first entry is picked.
    if (total >= r) return unlock_team[i];
  }
  return unlock_team[0];
}

int RobotTeamManager::GetUnlockRobotTeam() const {
  static const std::vector<int> kNone;
  const ConfigManager* cfg = ConfigManager::mInstance;
  const std::vector<int>& weights = cfg ? cfg->mUnitGetPercent : kNone;
  if (weights.size() < mUnlockTeam.size()) {
    // Static, so the warning is logged once per run and not on each draw.
    static bool warned = false;
    if (!warned)
      eng::Log::Warn("Draw weights: {} for {} unlocked kinds; the rest count 0", weights.size(),
                     mUnlockTeam.size());
    warned = true;
  }
  return DrawUnlockedTeam(mUnlockTeam, weights);
}

void RobotTeamManager::ReadUnlockRobotTeam() {
  ReadUnlockList(
      kUnlockTeamKey, mUnlockTeam, [](int id) { return team_id::IsLevelOne(id); }, "level-1 team id");
}

void RobotTeamManager::UnLockRobotTeam(int team_id) {
  // Ids are kind * 100 + level, so 201 passes while 203 is refused and the saved list stays
  // untouched.
  if (!team_id::IsLevelOne(team_id)) {
    eng::Log::Warn("UnLockRobotTeam({}): not a level-1 team id, ignored", team_id);
    return;
  }
  AppendUnlockAndSave(kUnlockTeamKey, mUnlockTeam, team_id);
}

std::string RobotTeamManager::GetUnlockTeamString() const { return JoinIdList(mUnlockTeam); }

// Every kind, each counted once: a hand-edited list may repeat an id.
bool RobotTeamManager::IsAllUnlock() const {
  for (int kind = 1; kind <= team_id::kKindCount; ++kind)
    if (std::find(mUnlockTeam.begin(), mUnlockTeam.end(), team_id::LevelOne(kind)) == mUnlockTeam.end())
      return false;
  return true;
}

void RobotTeamManager::ClearNullTeamInBattle() {
  // Walks from the end because erase shifts later entries down; those have already been checked,
  // so none is skipped.
  for (size_t i = mTeamInBattleList.size(); i-- > 0;)
    if (!mTeamInBattleList[i].Get())
      mTeamInBattleList.erase(mTeamInBattleList.begin() + static_cast<long>(i));
}

int RobotTeamManager::GetEnemyNumber() const {
  int n = 0;
  for (const auto& ref : mEnemyTeamInBattleList)
    if (const RobotTeam* team = ref.Get()) n += static_cast<int>(team->mRobotList.size());
  return n;
}

}  // namespace gs
