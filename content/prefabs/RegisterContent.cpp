#include "content/prefabs/RegisterContent.h"

namespace gs::content {

void RegisterAll() {}

}  // namespace gs::content
