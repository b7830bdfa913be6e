#pragma once
// The board's save text, Account.RobotTeamGrid: per occupied cell the team id, ":", the cell id
// and "," ("101:103,102:104,"); the empty text for an empty board. The one reader of that text:
// the board, the battle's fallback side and the update reward all see the same entries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct GridSaveEntry {
  std::string mText;  // the piece as saved, for log lines
  int mTeamID = 0;
  std::optional<int> mGridID;  // none when the cell part is damaged
};

struct GridSaveRead {
  std::vector<GridSaveEntry> mEntries;
  std::vector<std::string> mDamaged;  // pieces whose team id could not be read
};

// Pieces with fewer than two parts are skipped (the empty piece after the last ","); a
// non-empty one of them counts as damaged.
GridSaveRead ReadGridSaveText(std::string_view text);
std::string GridSaveEntryText(int team_id, int grid_id);

}  // namespace gs
