#pragma once
// Every key of the player's account, in one place: a misspelt key would read as absent and
// quietly start that part of the progress over. Values and their texts are in the codecs beside
// this file (GridSaveText, IdListText, DateText, FlagText).
#include <string>
#include <string_view>

namespace gs::key {

inline constexpr const char* kGroup = "Account";     // the one group of the save tree
inline constexpr const char* kFile = "Account.dat";  // its file under Save/

inline constexpr const char* kID = "Account.ID";
inline constexpr const char* kCreateTime = "Account.CreateTime";
inline constexpr const char* kLaunchCount = "Account.LaunchCount";
inline constexpr const char* kBGMOn = "Account.BGMOn";
inline constexpr const char* kAudioOn = "Account.AudioOn";
inline constexpr const char* kVibrateOn = "Account.VibrateOn";
inline constexpr const char* kMoney = "Account.Money";
inline constexpr const char* kLevel = "Account.Level";
inline constexpr const char* kBugTeamNumber = "Account.BugTeamNumber";
inline constexpr const char* kBugGridNumber = "Account.BugGridNumber";
inline constexpr const char* kUnLockTeam = "Account.UnLockTeam";
inline constexpr const char* kUnLockUnit = "Account.UnLockUnit";
inline constexpr const char* kRobotTeamGrid = "Account.RobotTeamGrid";
inline constexpr const char* kUnLockGrid = "Account.UnLockGrid";
inline constexpr const char* kClaimTime = "Account.ClaimTime";
inline constexpr const char* kLastFreeVideoDate = "Account.LastFreeVideoDate";
inline constexpr const char* kCurrentChapter = "Account.CurrentChapter";
inline constexpr const char* kChapter01Level = "Account.Chapter01Level";
inline constexpr const char* kChapter02Level = "Account.Chapter02Level";
inline constexpr const char* kChapter03Level = "Account.Chapter03Level";
inline constexpr const char* kChapter04Level = "Account.Chapter04Level";
inline constexpr const char* kChapter05Level = "Account.Chapter05Level";
// The chapter index (0 to 4) the level last opened by itself; a chapter picked later stays.
inline constexpr const char* kChapterAdvanced = "Account.ChapterAdvanced";
inline constexpr const char* kChangeChapter = "Account.ChangeChapter";
inline constexpr const char* kCourceShow = "Account.CourceShow";
inline constexpr const char* kUnLockChapter = "Account.UnLockChapter";
inline constexpr const char* kUpdateGameReward = "Account.UpdateGameReward";
inline constexpr const char* kRateGame = "Account.RateGame";
inline constexpr const char* kREGISTER = "Account.REGISTER";
inline constexpr const char* kCountry = "Account.Country";
inline constexpr const char* kRoll_1_Number = "Account.Roll_1_Number";
inline constexpr const char* kRoll_23_Number = "Account.Roll_23_Number";
inline constexpr const char* kSubLevel6LastTime = "Account.SubLevel6LastTime";
inline constexpr const char* kCompensation = "Account.Compensation";
// The boss win's team until it stands on the board (see PendingBossTeam).
inline constexpr const char* kBossWinTeam = "Account.BossWinTeam";

// The level reached inside chapter `chapter` (1 to 5): "Account.Chapter0<n>Level".
inline const char* ChapterLevel(int chapter) {
  static constexpr const char* kKeys[] = {kChapter01Level, kChapter02Level, kChapter03Level, kChapter04Level,
                                          kChapter05Level};
  return kKeys[chapter < 1 ? 0 : chapter > 5 ? 4 : chapter - 1];
}
// Six-star upgrades done from the five-star team `team_id`: "Account.Upgrade6_<id>".
inline std::string Upgrade6(int team_id) {
  std::string s = "Account.Upgrade6_";
  s += std::to_string(team_id);
  return s;
}
// The node name inside the group ("Money" for "Account.Money"), as a new account writes it.
constexpr std::string_view Leaf(std::string_view key) { return key.substr(key.find('.') + 1); }

}  // namespace gs::key
