// Settings file parser, including the error report that names the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!eng::Settings::ParseText(text, "settings.json", &error) && error.rfind("settings.json", 0) != 0)
    __builtin_trap();
  return 0;
}
