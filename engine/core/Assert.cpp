/*
 * Logs the failed check as critical, then aborts, so callers never regain control.
 */
#include "engine/core/Assert.h"

#include <cstdlib>

#include "engine/core/log/Log.h"

namespace eng {

void AssertFailed(const char* expression, const char* file, int line) {
  Log::Critical("assertion failed: {} ({}:{})", expression, file, line);
  std::abort();
}

}  // namespace eng
