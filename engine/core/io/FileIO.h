#pragma once
// Whole-file I/O lives in AtomicFile.h; this name is kept for the code that includes it.
#include "engine/core/io/AtomicFile.h"
