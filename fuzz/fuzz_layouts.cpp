// Arbitrary text through the layout readers (formations, stage looks, roster, bosses) and the
// start-up content check: it reads or reports its error, never more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/prefabs/ContentCheck.h"
#include "content/prefabs/LayoutJson.h"
#include "content/prefabs/bosses/BossData.h"
#include "content/prefabs/enemies/FormationData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const gs::content::FormationData formations = gs::content::ParseFormations(text);
  const gs::content::BossTable bosses = gs::content::ParseBosses(text);
  for (const auto& [name, f] : formations.mFormations)
    for (const auto& team : f.mTeams) (void)gs::content::TeamUnitCount(formations, team);
  (void)bosses;
  std::string error;
  const gs::content::layout::json doc = gs::content::layout::Parse(text, "fuzz.json", error);
  if (error.empty()) (void)gs::content::LayoutContentError(text, doc);
  return 0;
}
