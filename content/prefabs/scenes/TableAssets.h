#pragma once
// The balance tables ship as text files under content/tables.
#include <string>

namespace gs::content {

struct TableAsset {
  std::string name;  // "tables/unit.csv", named in parse errors
  std::string text;
};

// Reads a shipped table; a missing file raises TableError naming it.
TableAsset LoadTable(const std::string& file_name);

}  // namespace gs::content
