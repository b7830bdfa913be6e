/*
 * Reads the formations document into the roster, formation and stage tables. Each section is
 * handled on its own, so one that is absent or not an object leaves just its table empty. Entries
 * that are not objects are skipped, and absent fields take the defaults written here.
 * TeamUnitCount later joins a formation's team to the roster by team id.
 */
#include "content/prefabs/enemies/FormationData.h"

#include "content/prefabs/LayoutDecoders.h"
#include "content/prefabs/LayoutJson.h"

namespace gs::content {

namespace {
using layout::Int;
using layout::json;
using layout::Num;
using layout::Str;

}  // namespace

FormationData FormationsFromDocument(const json& doc) {
  FormationData data;
  if (auto it = doc.find("roster"); it != doc.end() && it->is_object()) {
    for (const auto& [key, v] : it->items()) {
      if (!v.is_object()) continue;
      RosterEntry e;
      // atoi gives 0 for a key that does not start with a number, and the check at the end of the
      // loop drops ids of 0 or less.
      e.mTeamID = std::atoi(key.c_str());
      e.mKind = Str(v, "kind", "soldier");
      e.mName = Str(v, "name", "Soldier");
      // Without a level, the last two digits of the id serve: team 203 is level 3.
      e.mLevel = Int(v, "level", e.mTeamID % 100);
      e.mUnits = Int(v, "units", 1);
      e.mUnitID = Int(v, "unitId", e.mTeamID);
      if (e.mTeamID > 0) data.mRoster[e.mTeamID] = e;
    }
  }
  if (auto it = doc.find("formations"); it != doc.end() && it->is_object()) {
    for (const auto& [name, v] : it->items()) {
      if (!v.is_object()) continue;
      Formation f;
      f.mName = name;
      f.mUnits = Int(v, "units", 0);
      // The type is checked first because get<bool> throws on a value of another type.
      f.mDev = v.contains("dev") && v["dev"].is_boolean() && v["dev"].get<bool>();
      if (auto teams = v.find("teams"); teams != v.end() && teams->is_array()) {
        for (const auto& t : *teams) {
          if (!t.is_object()) continue;
          FormationTeam team;
          team.mTeamID = Int(t, "id", 0);
          team.mX = Num(t, "x", 0);
          team.mZ = Num(t, "z", 0);
          // Left unset unless the entry has a whole number, since unset and 0 differ: unset falls
          // back to the roster, while 0 counts as the team's own number.
          if (t.contains("units") && t["units"].is_number_integer()) team.mUnits = Int(t, "units", 0);
          f.mTeams.push_back(team);
        }
      }
      if (auto boss = v.find("boss"); boss != v.end() && boss->is_object()) {
        FormationBoss b;
        b.mName = Str(*boss, "name", "");
        b.mUnitID = Int(*boss, "unitId", 0);
        b.mX = Num(*boss, "x", 0);
        b.mZ = Num(*boss, "z", 15.5f);
        b.mScale = Num(*boss, "scale", 2);
        f.mBoss = b;
      }
      data.mFormations[name] = std::move(f);
    }
  }
  if (auto it = doc.find("stages"); it != doc.end() && it->is_object()) {
    for (const auto& [name, v] : it->items()) {
      if (!v.is_object()) continue;
      StageLook s;
      s.mName = name;
      s.mChapter = Int(v, "chapter", 1);
      s.mGround = Str(v, "ground", "grass");
      // The field's initial value is passed as the fallback, so the default colours are kept in
      // the struct alone.
      s.mGroundColor = Str(v, "groundColor", s.mGroundColor);
      s.mSkyColor = Str(v, "skyColor", s.mSkyColor);
      s.mWeather = Str(v, "weather", "none");
      s.mBoost = Num(v, "boost", 0);
      if (auto props = v.find("props"); props != v.end() && props->is_array())
        for (const auto& p : *props)
          if (p.is_string()) s.mProps.push_back(p.get<std::string>());
      data.mStages[name] = std::move(s);
    }
  }
  return data;
}

FormationData ParseFormations(const std::string& json_text) {
  std::string error;
  const json doc = layout::Parse(json_text, layout::kFormationsFile, error);
  return layout::Decode<FormationData>(doc, error, FormationsFromDocument);
}

// A team of 203 with its own count of 4 gives 4 whatever the roster says; without one it gets the
// roster's count, and 1 if the roster does not know it.
int TeamUnitCount(const FormationData& data, const FormationTeam& team) {
  if (team.mUnits) return *team.mUnits;
  auto it = data.mRoster.find(team.mTeamID);
  return it != data.mRoster.end() ? it->second.mUnits : 1;
}

}  // namespace gs::content
