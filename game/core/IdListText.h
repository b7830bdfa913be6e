#pragma once
// The id lists of the save ("101,201,301"): decimal integers joined by "," with no trailing
// separator. Reading is forgiving: a hand-edited or damaged entry is reported and skipped, every
// good entry is kept.
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct IdListRead {
  std::vector<int> mIds;               // the entries that parsed, in order
  std::vector<std::string> mRejected;  // the entries that did not (empty pieces are not counted)
};

IdListRead ReadIdList(std::string_view text);
std::string JoinIdList(const std::vector<int>& ids);

}  // namespace gs
