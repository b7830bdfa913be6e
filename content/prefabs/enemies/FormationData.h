#pragma once
// The battle layouts of content/layouts/formations.json, read once: the team roster, the enemy
// formations (layout coordinates: x across the field, z toward the enemy, player side at z < 0),
// the stage looks and the boss kinds.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gs::content {

struct RosterEntry {
  int mTeamID = 0;
  std::string mKind;  // "soldier", "archer", …
  std::string mName;  // name shown for the team
  int mLevel = 1;
  int mUnits = 1;
  int mUnitID = 0;
};

struct FormationTeam {
  int mTeamID = 0;
  float mX = 0;
  float mZ = 0;
  std::optional<int> mUnits;  // short of units when set
};

struct FormationBoss {
  std::string mName;
  int mUnitID = 0;
  float mX = 0;
  float mZ = 0;
  float mScale = 1;
};

struct Formation {
  std::string mName;
  std::vector<FormationTeam> mTeams;
  std::optional<FormationBoss> mBoss;
  bool mDev = false;  // developer layout (not in any level table)
  int mUnits = 0;     // the enemy unit count the designers give for it (boss included)
};

struct StageLook {
  std::string mName;
  int mChapter = 1;
  std::string mGround;
  std::string mGroundColor = "#6DBA45";
  std::string mSkyColor = "#9ED6F5";
  std::string mWeather = "none";
  float mBoost = 0;  // the player's health and damage on this stage (0: no boost)
  std::vector<std::string> mProps;
};

struct FormationData {
  std::map<int, RosterEntry> mRoster;
  std::map<std::string, Formation> mFormations;
  std::map<std::string, StageLook> mStages;
  std::string mError;  // why the file could not be read; empty when fine
};

// Parsed once from the content folder; a missing or damaged file gives empty tables and mError.
const FormationData& Formations();
// Parses a formations document (tests feed their own).
FormationData ParseFormations(const std::string& json_text);

// The unit count of a team entry: its own count, else the roster's.
int TeamUnitCount(const FormationData& data, const FormationTeam& team);

}  // namespace gs::content
