#pragma once
// One converter component per balance table; each parses its text into ConfigManager.
// The converters carry the table text (`mConfigFile`) and the table's name for error messages.
#include <string>

#include "game/core/CSVConverter.h"

namespace gs {

class TableConverter : public CSVConverter {
 public:
  std::string mConfigFile;            // the table text
  std::string mConfigName = "table";  // e.g. "tables/unit.csv", named in errors
};

namespace converter {

// Speeds, power factors, unlock levels, cell unlock order, arrow angles.
class CommonConfig : public TableConverter {
 public:
  void OnLoadedConverter() override;
};

// Unit figures, plus the draw weights of team kinds from a second table.
class RobotConfig : public TableConverter {
 public:
  std::string mGetPercentConfigFile;
  std::string mGetPercentConfigName = "draw weights";
  void OnLoadedConverter() override;
};

// One chapter's levels; rerun on every chapter change.
class LevelConfig : public TableConverter {
 public:
  void OnLoadedConverter() override;
};

class ChapterConfig : public TableConverter {
 public:
  void OnLoadedConverter() override;
};

// The boss roller's kind and star lists, inside double quotes.
class BossConfig : public TableConverter {
 public:
  void OnLoadedConverter() override;
};

class LevelUpSixConfig : public TableConverter {
 public:
  void OnLoadedConverter() override;
};

class LevelDiffConfig : public TableConverter {
 public:
  void OnLoadedConverter() override;
};

}  // namespace converter
}  // namespace gs
