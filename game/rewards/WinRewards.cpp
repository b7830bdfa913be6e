/*
 * Turns a won level into unlocked teams, progress events and report text. UnlockTeamKindsForLevel
 * compares the level with the configured thresholds, saves the grown id list to the account and
 * leaves the last new id on the main UI for the unlock panel. SendWinEvents keeps its milestone
 * flags in the preferences, so a replayed level does not report them twice.
 */
#include "game/rewards/WinRewards.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/core/IdListText.h"
#include "game/rewards/MainUIHub.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetMsgManager.h"
#include "game/services/VideoOfferButton.h"

namespace gs {

std::string ArrowResultName(ArrowResult result) {
  switch (result) {
    case ArrowResult::ooops:
      return "ooops";
    case ArrowResult::good:
      return "good";
    case ArrowResult::great:
      return "great";
    case ArrowResult::awesome:
      return "awesome";
    case ArrowResult::perfect:
      return "perfect";
  }
  // Reached only by a value outside the enumerators, which is then reported as perfect.
  return "perfect";
}

std::string BattleResultInfo() {
  const ArrowResult arrow =
      BattleTable::mInstance ? BattleTable::mInstance->mArrowResult : ArrowResult::ooops;
  return NetMsgManager::GetStandaMsg() + ";result:" + ArrowResultName(arrow) +
         ";Team:" + account::GetString(key::kRobotTeamGrid);
}

void UnlockTeamKindsForLevel(int level) {
  MainUIHub* ui = MainUIHub::Current();
  // Cleared before the config check, so a flag left by an earlier win never survives this call.
  if (ui) ui->mIsUnlockTeam = false;
  const ConfigManager* cfg = ConfigManager::mInstance;
  if (!cfg) return;
  RobotTeamManager* teams = RobotTeamManager::mInstance;
  // Without the catalogue in the scene the saved list is the truth.
  std::vector<int> unlocked =
      teams ? teams->mUnlockTeam : ReadIdList(account::GetString(key::kUnLockTeam, "101")).mIds;
  bool changed = false;
  for (size_t i = 0; i < cfg->mUnitUnLockLevel.size(); ++i) {
    // The position in the threshold list gives the id: index 0 is 201, index 2 is 401.
    const int id = 201 + 100 * static_cast<int>(i);
    // Thresholds are inclusive, and every one already passed is tested, so a kind missed earlier
    // is caught up on a later win.
    if (level < cfg->mUnitUnLockLevel[i] || std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end())
      continue;
    if (ui) {
      ui->mIsUnlockTeam = true;
      ui->mUnlockTeamID = id;
    }
    unlocked.push_back(id);
    changed = true;
    // The event number is the index plus one: 201 / 100 - 1 gives "Unlock_1", 401 gives
    // "Unlock_3".
    attribution::Track(fmt::format("Unlock_{}", id / 100 - 1), "");
    account::Set(key::kUnLockTeam, JoinIdList(unlocked));
  }
  // The loop worked on a copy; the manager must get it back or its list would lag behind the saved
  // one.
  if (changed && teams) teams->mUnlockTeam = unlocked;
}

void SendWinEvents(int battle_level) {
  const std::string level_text = fmt::format("level:{}", battle_level);
  // Sent at levels 1, 11, 21 and so on, at each win, with no once-only flag.
  if (battle_level % 10 == 1) attribution::Track("Victory", level_text);
  if (battle_level % 10 == 0 && battle_level > 0 && battle_level < 60) {
    const std::string name = fmt::format("level_{}", battle_level);
    // The event name is also the preference key, such as "level_20", so renaming one resets the
    // other.
    if (eng::Prefs::GetInt(name, 0) != 1) {
      eng::Prefs::SetInt(name, 1);
      attribution::Track(name, level_text);
      attribution::TrackSocial(name, level_text);
    }
  }
}

bool RefreshVideoOffer(eng::Button* button, eng::Text* text, eng::Image* coin_icon, eng::Image* play_icon,
                       eng::GameObject* waiting_circle, const eng::Color& false_color) {
  return ApplyVideoOfferLook(AdManager::VideoReady(AdManager::AdPurpose::For_Money), button,
                             {text, coin_icon, play_icon}, waiting_circle, false_color);
}

}  // namespace gs
