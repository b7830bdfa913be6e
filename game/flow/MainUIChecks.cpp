// The checks that may open a panel when the main screen comes back: daily claim, tutorial, team
// unlock, boss reward team, the one-time update reward and the weekly six-star team.
#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/log/Log.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeam.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/core/DeveloperMode.h"
#include "game/core/StringManager.h"
#include "game/flow/MainUI.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/roster/RobotGridManager.h"
#include "game/roster/RobotTeamManager.h"
#include "game/screens/CoursePanel.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/MainPanel.h"
#include "game/screens/WeekPanel.h"

namespace gs {

namespace {

// Team ids of a grid text "101:104,203:105,"; entries without a ':' are skipped.
std::vector<int> GridTeamIds(const std::string& grid) {
  std::vector<int> ids;
  size_t start = 0;
  while (start <= grid.size()) {
    size_t end = grid.find(',', start);
    if (end == std::string::npos) end = grid.size();
    const std::string entry = grid.substr(start, end - start);
    const size_t colon = entry.find(':');
    if (colon != std::string::npos) {
      try {
        ids.push_back(std::stoi(entry.substr(0, colon)));
      } catch (const std::exception&) {
        // A hand-edited entry that is not a number gives nothing.
      }
    }
    start = end + 1;
  }
  return ids;
}

bool AllKindsUnlocked() { return RobotTeamManager::mInstance && RobotTeamManager::mInstance->IsAllUnlock(); }

}  // namespace

void MainUI::CheckDailyClaim() {
  if (mBossWinTeam != -1) return;
  if (StringManager::getDateDayString() == account::GetString("Account.ClaimTime")) return;
  if (DailyPanel* daily = mDailyPanel.Get()) daily->ShowPanel();
}

void MainUI::CheckCource() {
  if (account::Has("Account.ChangeChapter") && account::Has("Account.CourceShow")) {
    if (CoursePanel* course = mCoursePanel.Get()) eng::Destroy(course->gameObject());
    return;
  }
  const BattleTable* table = BattleTable::mInstance;
  const int level = table ? table->mLevel : 1;
  if (CoursePanel* course = mCoursePanel.Get();
      course && !account::Has("Account.CourceShow") && level <= 2 && account::GetInt("Account.Money", 0) >= 40) {
    course->ShowPanel(true);
    account::Set("Account.CourceShow", "1");
    account::Save();
  }
  if (eng::Text* text = mText.Get()) {
    text->SetText("StageName = " + (table ? table->mStageName : std::string()) +
                  "   Chapter = " + (table ? table->mChapter : std::string()));
    text->gameObject()->SetActive(developer::Enabled());
  }
}

void MainUI::CheckUnlock() {
  UnlockTeamPanel* panel = mUnlockTeamPanel.Get();
  if (!panel) return;
  if (mIsUnlockTeam) {
    mIsUnlockTeam = false;
    panel->UnlockTeam(mUnlockTeamID);
  } else if (AllKindsUnlocked()) {
    eng::Destroy(panel->gameObject());
  }
}

void MainUI::CheckBossWinTeam() {
  if (mBossWinTeam == -1) return;
  if (MainPanel* main = mMainPanel.Get()) main->gameObject()->SetActive(false);
  if (GetTeamPanel* card = mGetTeamPanel.Get()) card->CreateBossWinTeam(mBossWinTeam);
  mBossWinTeam = -1;
}

void MainUI::CheckUpdateGameReward() {
  if (account::Has("Account.UpdateGameReward")) return;
  if (account::GetInt("Account.Level", 1) >= 240 && account::Has("Account.RobotTeamGrid")) {
    int highest = 0, count = 0;
    for (int id : GridTeamIds(account::GetString("Account.RobotTeamGrid"))) {
      const int level = id % 100;
      if (level > highest) highest = level, count = 0;
      if (level == highest) ++count;
    }
    const ConfigManager* cfg = ConfigManager::mInstance;
    if (highest > 5 && cfg && BattleTable::mInstance) {
      const int64_t price = cfg->GetGetTeamMoneyPrice(BattleTable::mInstance->GetStageMoney());
      const int64_t reward = static_cast<int64_t>(count) * (int64_t{1} << (highest - 6)) * price * 16;
      const int64_t money = account::GetInt("Account.Money", 0) + reward;
      account::SetInt("Account.Money", static_cast<int>(std::min<int64_t>(money, INT32_MAX)));
      if (MainPanel* main = mMainPanel.Get()) main->UpdatePanelInfo();
    }
  }
  account::Set("Account.UpdateGameReward", "1");
  account::Save();
}

void MainUI::CheckVIPLevel6Bot() {
  const auto last = account::Get("Account.SubLevel6LastTime");
  if (!last) {
    RewardVIPLevel6Bot();
    return;
  }
  const auto moment = eng::Clock::ParseLocalMoment(*last);
  if (!moment) {
    // A damaged moment counts as paid now: no second team, and the next one a week from today.
    eng::Log::Warn("Account.SubLevel6LastTime: \"{}\" is not a moment, counted as now", *last);
    account::Set("Account.SubLevel6LastTime", StringManager::getDateString());
    account::Save();
    return;
  }
  if (eng::Clock::Now() > *moment + std::chrono::hours(24 * 7))
    if (WeekPanel* week = mWeekPanel.Get()) week->ShowPanel();
}

void MainUI::RewardVIPLevel6Bot() { GiveWeeklyTeam("RewardVIP6"); }

void MainUI::GiveWeeklyTeam(const std::string& where) {
  GetTeamPanel* card = mGetTeamPanel.Get();
  if (card) card->mWhere = where;
  RobotTeam* team = RobotGridManager::mInstance ? RobotGridManager::mInstance->AddRobotTeamToGridFroce(106) : nullptr;
  if (card && team) card->GetTeam(team, false);
  account::Set("Account.SubLevel6LastTime", StringManager::getDateString());
  account::Save();
}

}  // namespace gs
