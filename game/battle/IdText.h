#pragma once
// A prefix and a number as one text ("U203", "Team/101", "End_3"). Appended rather than
// "x" + std::to_string(n): GCC's -O3 restrict check misfires on that.
#include <string>

namespace gs {

inline std::string IdText(const char* prefix, long long id) {
  std::string s(prefix);
  s += std::to_string(id);
  return s;
}

}  // namespace gs
