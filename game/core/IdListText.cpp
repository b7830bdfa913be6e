/*
 * Converts id lists to comma-joined text and back, keeping order and duplicates.
 */
#include "game/core/IdListText.h"

#include "game/core/TableText.h"

namespace gs {

IdListRead ReadIdList(std::string_view text) {
  IdListRead out;
  for (const std::string& piece : SplitFields(text, ',')) {
    if (Trim(piece).empty()) continue;  // "101," or "101,,201": nothing lost
    int id = 0;
    if (ParseIntField(piece, id))
      out.mIds.push_back(id);
    else
      out.mRejected.push_back(piece);
  }
  return out;
}

std::string JoinIdList(const std::vector<int>& ids) {
  std::string s;
  for (size_t i = 0; i < ids.size(); ++i) {
    // The comma goes before each id but the first: 101 and 201 give "101,201", an empty list gives
    // empty text.
    if (i) s += ',';
    s += std::to_string(ids[i]);
  }
  return s;
}

}  // namespace gs
