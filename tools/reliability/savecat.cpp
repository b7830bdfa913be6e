// Prints the account of a save file as "Key=value" lines, for the reliability scripts: exit 0
// when it decodes, 1 (with the reason on stderr) when it does not. The key is the saveKey setting.
//   gs_savecat <save file>
#include <cstdio>
#include <string>

#include "engine/core/io/AtomicFile.h"
#include "engine/core/settings/Settings.h"
#include "game/core/SaveFormat.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gs_savecat <save file>\n");
    return 2;
  }
  const auto key = gs::SaveFormat::MakeKey(eng::Settings::GetString("saveKey", ""));
  if (!key) {
    std::fprintf(stderr, "gs_savecat: no usable saveKey setting\n");
    return 2;
  }
  const auto bytes = eng::ReadFile(argv[1]);
  if (!bytes) {
    std::fprintf(stderr, "gs_savecat: cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    const gs::DataItem root = gs::SaveFormat::DecodeFile(*bytes, *key);
    for (const gs::DataItem& item : root.mItemList)
      std::printf("%s=%s\n", item.mKey.c_str(), item.mValue.c_str());
  } catch (const gs::SaveDecodeError& e) {
    std::fprintf(stderr, "gs_savecat: %s does not decode: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
