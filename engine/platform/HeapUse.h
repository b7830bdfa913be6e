#pragma once
// Bytes the game holds on the heap right now, as the allocator counts them: freed blocks, the
// sanitizers' quarantine and their bookkeeping are not in it, so long runs can tell the game's own
// growth from the allocator's. nullopt where the allocator cannot say.
#include <cstddef>
#include <optional>

namespace eng {

std::optional<size_t> HeapInUseBytes();

}  // namespace eng
