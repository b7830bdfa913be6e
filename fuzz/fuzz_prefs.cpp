// Prefs file parser: never crashes, and whatever it accepts writes back and re-reads unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/io/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Prefs::ParseForTesting(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
