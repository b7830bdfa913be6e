/*
 * Reads one balance table into memory and pairs its text with the relative path used to name it in
 * errors.
 */
#include "content/prefabs/scenes/TableAssets.h"

#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"
#include "game/core/TableText.h"

namespace gs::content {

TableAsset LoadTable(const std::string& file_name) {
  TableAsset asset{"tables/" + file_name, {}};
  auto text = eng::ReadFile(eng::StoragePaths::ContentDir() / "tables" / file_name);
  if (!text) throw TableError(asset.name, 0, "the table file is missing");
  asset.text = std::move(*text);
  return asset;
}

}  // namespace gs::content
