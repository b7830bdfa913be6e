// The checks that may open a panel when the main screen comes back: daily claim, tutorial, team
// unlock, boss reward team, the one-time update reward and the weekly six-star team.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/log/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/core/DateText.h"
#include "game/core/DeveloperMode.h"
#include "game/core/FlagText.h"
#include "game/core/GridSaveText.h"
#include "game/core/StringManager.h"
#include "game/flow/MainUI.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/PendingBossTeam.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/CoursePanel.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/MainPanel.h"
#include "game/screens/WeekPanel.h"

namespace gs {

namespace {

// Eight digits, as the save writes a day ("yyyyMMdd").
bool IsDay(const std::string& text) {
  return text.size() == 8 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A week has passed since the weekly team was last paid (a missing or damaged moment is not due).
bool WeekDue() {
  const auto last = account::Get(key::kSubLevel6LastTime);
  const auto moment = last ? date_text::ReadMoment(*last) : std::nullopt;
  return moment && eng::Clock::Now() > *moment + std::chrono::hours(24 * 7);
}

bool AllKindsUnlocked() { return RobotTeamManager::mInstance && RobotTeamManager::mInstance->IsAllUnlock(); }

}  // namespace

void MainUI::CheckDailyClaim() {
  if (mBossWinTeam != -1) return;
  const std::string today = StringManager::getDateDayString();
  const std::string claimed = account::GetString(key::kClaimTime);
  if (today == claimed) return;
  // A clock set back finds the last claim still to come: it counts as today's, so one day is not
  // paid twice (a damaged day is no day and the reward is due).
  if (IsDay(claimed) && claimed > today) {
    account::Set(key::kClaimTime, today);
    account::Save();
    return;
  }
  eng::Ref<DailyPanel> daily = mDailyPanel;
  if (!daily) return;
  OpenWhenClear([daily] {
    // Claimed meanwhile (another day's check ran first): nothing to show.
    if (DailyPanel* d = daily.Get();
        d && StringManager::getDateDayString() != account::GetString(key::kClaimTime))
      d->ShowPanel();
  });
}

void MainUI::CheckCource() {
  if (account::Has(key::kChangeChapter) && account::Has(key::kCourceShow)) {
    if (CoursePanel* course = mCoursePanel.Get()) eng::Destroy(course->gameObject());
    return;
  }
  const BattleTable* table = BattleTable::mInstance;
  const int level = table ? table->mLevel : 1;
  if (CoursePanel* course = mCoursePanel.Get();
      course && !account::Has(key::kCourceShow) && level <= 2 && account::GetInt(key::kMoney, 0) >= 40) {
    // Marked as seen when it opens: put away before its turn, it never comes.
    eng::Ref<CoursePanel> ref(course);
    OpenWhenClear([ref] {
      CoursePanel* c = ref.Get();
      if (!c || account::Has(key::kCourceShow)) return;
      c->ShowPanel(true);
      account::Set(key::kCourceShow, flag_text::kMarker);
      account::Save();
    });
  }
  UpdateDeveloperReadOut();
}

void MainUI::UpdateDeveloperReadOut() {
  eng::Text* text = mText.Get();
  if (!text) return;
  const BattleTable* table = BattleTable::mInstance;
  std::string line = "StageName = " + (table ? table->mStageName : std::string()) +
                     "   Chapter = " + (table ? table->mChapter : std::string());
  if (const auto ahead = std::chrono::duration_cast<std::chrono::hours>(eng::Clock::Ahead());
      ahead.count() > 0)
    line += "   Clock +" + std::to_string(ahead.count()) + " h";
  text->SetText(line);
  text->gameObject()->SetActive(developer::Enabled());
}

void MainUI::DeveloperClockKeys() {
  if (!developer::Enabled()) return;
  std::chrono::hours by{0};
  if (eng::Input::GetKeyDown(eng::Key::F5)) by = std::chrono::hours(1);
  if (eng::Input::GetKeyDown(eng::Key::F6)) by = std::chrono::hours(24);
  if (by.count() == 0) return;
  eng::Clock::MoveAhead(by);
  eng::Log::Info("developer clock: {} h ahead",
                 std::chrono::duration_cast<std::chrono::hours>(eng::Clock::Ahead()).count());
  UpdateDeveloperReadOut();
  CheckDailyClaim();
  CheckVIPLevel6Bot();
}

void MainUI::CheckUnlock() {
  UnlockTeamPanel* panel = mUnlockTeamPanel.Get();
  if (!panel) return;
  if (mIsUnlockTeam) {
    mIsUnlockTeam = false;
    eng::Ref<UnlockTeamPanel> ref(panel);
    OpenWhenClear([ref, id = mUnlockTeamID] {
      if (UnlockTeamPanel* p = ref.Get()) p->UnlockTeam(id);
    });
  } else if (AllKindsUnlocked()) {
    eng::Destroy(panel->gameObject());
  }
}

void MainUI::CheckBossWinTeam() {
  // A reward kept while the board was full comes as soon as a cell is free.
  if (mBossWinTeam == -1)
    if (const auto kept = pending_boss_team::Get()) mBossWinTeam = *kept;
  if (mBossWinTeam == -1) return;
  MainPanel* main = mMainPanel.Get();
  if (main) main->gameObject()->SetActive(false);
  GetTeamPanel* card = mGetTeamPanel.Get();
  const bool placed = card && card->CreateBossWinTeam(mBossWinTeam);
  mBossWinTeam = -1;
  if (!placed && main) main->gameObject()->SetActive(true);
}

void MainUI::CheckUpdateGameReward() {
  if (account::Has(key::kUpdateGameReward)) return;
  if (account::GetInt(key::kLevel, 1) >= 240 && account::Has(key::kRobotTeamGrid)) {
    int highest = 0, count = 0;
    for (const GridSaveEntry& entry : ReadGridSaveText(account::GetString(key::kRobotTeamGrid)).mEntries) {
      const int level = entry.mTeamID % 100;
      if (level > highest) highest = level, count = 0;
      if (level == highest) ++count;
    }
    const ConfigManager* cfg = ConfigManager::mInstance;
    if (highest > 5 && cfg && BattleTable::mInstance) {
      const int64_t price = cfg->GetGetTeamMoneyPrice(BattleTable::mInstance->GetStageMoney());
      const int64_t reward = static_cast<int64_t>(count) * (int64_t{1} << (highest - 6)) * price * 16;
      account::AddCoins(reward);
      if (MainPanel* main = mMainPanel.Get()) main->UpdatePanelInfo();
    }
  }
  account::Set(key::kUpdateGameReward, flag_text::kMarker);
  account::Save();
}

void MainUI::CheckVIPLevel6Bot() {
  const auto last = account::Get(key::kSubLevel6LastTime);
  if (!last) {
    RewardVIPLevel6Bot();
    return;
  }
  const auto moment = date_text::ReadMoment(*last);
  if (!moment) {
    // A damaged moment counts as paid now: no second team, and the next one a week from today.
    eng::Log::Warn("{}: \"{}\" is not a moment, counted as now", key::kSubLevel6LastTime, *last);
    account::Set(key::kSubLevel6LastTime, StringManager::getDateString());
    account::Save();
    return;
  }
  if (*moment > eng::Clock::Now()) {
    // A clock set back: the last payment counts as now, so the next comes a week from today.
    account::Set(key::kSubLevel6LastTime, StringManager::getDateString());
    account::Save();
    return;
  }
  if (WeekDue())
    if (eng::Ref<WeekPanel> week = mWeekPanel)
      OpenWhenClear([week] {
        // Claimed meanwhile (a second check queued it again): nothing to show.
        if (WeekPanel* w = week.Get(); w && !w->isShowing() && WeekDue()) w->ShowPanel();
      });
}

void MainUI::RewardVIPLevel6Bot() { GiveWeeklyTeam("RewardVIP6"); }

void MainUI::GiveWeeklyTeam(const std::string& where) {
  RobotTeam* team =
      RobotGridManager::mInstance ? RobotGridManager::mInstance->AddRobotTeamToGridFroce(106) : nullptr;
  // The team is on the board (and in the save) at once; its card waits its turn.
  if (team)
    OpenWhenClear([card = mGetTeamPanel, ref = eng::Ref<RobotTeam>(team), where] {
      GetTeamPanel* c = card.Get();
      RobotTeam* t = ref.Get();
      if (!c || !t) return;
      c->mWhere = where;
      c->GetTeam(t, false);
    });
  account::Set(key::kSubLevel6LastTime, StringManager::getDateString());
  account::Save();
}

}  // namespace gs
