// Localization table (CSV of terms × languages): any text loads or is refused without harm.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log/Log.h"
#include "engine/platform/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Log::SetEnabled(false);  // refusals are logged; keep the run quiet
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (eng::Localization::LoadText(text)) {
    for (const std::string& lang : eng::Localization::Languages()) {
      eng::Localization::SetCurrentLanguage(lang);
      eng::Localization::Translate("load_main_ui");
    }
  }
  return 0;
}
