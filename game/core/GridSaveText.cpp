/*
 * Converts board cells to save text and back, sorting each piece into entries or damaged text.
 */
#include "game/core/GridSaveText.h"

#include "game/core/TableText.h"

namespace gs {

GridSaveRead ReadGridSaveText(std::string_view text) {
  GridSaveRead out;
  for (const std::string& piece : SplitFields(text, ',')) {
    const std::vector<std::string> parts = SplitFields(piece, ':');
    if (parts.size() < 2) {
      if (!Trim(piece).empty()) out.mDamaged.push_back(piece);
      continue;
    }
    GridSaveEntry e;
    e.mText = piece;
    if (!ParseIntField(parts[0], e.mTeamID)) {
      out.mDamaged.push_back(piece);
      continue;
    }
    int grid = 0;
    // A bad cell id does not lose the team: "101:x" becomes team 101 with mGridID empty.
    if (ParseIntField(parts[1], grid)) e.mGridID = grid;
    out.mEntries.push_back(std::move(e));
  }
  return out;
}

// The closing comma lets entries be appended one after another.
std::string GridSaveEntryText(int team_id, int grid_id) {
  return std::to_string(team_id) + ":" + std::to_string(grid_id) + ",";
}

}  // namespace gs
