// Arbitrary text through the layout readers (formations, stage looks, roster, bosses) and the
// start-up content check: it reads or reports its error, never more. The text is parsed once and
// every table decoded from that parse, as the game reads its formations file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/prefabs/ContentCheck.h"
#include "content/prefabs/LayoutDecoders.h"
#include "content/prefabs/LayoutJson.h"
#include "content/prefabs/bosses/BossData.h"
#include "content/prefabs/enemies/FormationData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace content = gs::content;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const content::layout::json doc = content::layout::Parse(text, content::layout::kFormationsFile, error);
  const auto formations =
      content::layout::Decode<content::FormationData>(doc, error, content::FormationsFromDocument);
  const auto bosses = content::layout::Decode<content::BossTable>(doc, error, content::BossesFromDocument);
  for (const auto& [name, f] : formations.mFormations)
    for (const auto& team : f.mTeams) (void)content::TeamUnitCount(formations, team);
  (void)bosses;
  if (error.empty()) (void)content::LayoutContentError(text, doc);
  return 0;
}
