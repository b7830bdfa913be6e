#include "engine/platform/HeapUse.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GS_HEAP_FROM_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GS_HEAP_FROM_ASAN 1
#endif

#if defined(GS_HEAP_FROM_ASAN)
// The AddressSanitizer runtime's own count (not every compiler ships its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

std::optional<size_t> HeapInUseBytes() {
#if defined(GS_HEAP_FROM_ASAN)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;  // small blocks in use plus the large ones mapped apart
#else
  return std::nullopt;
#endif
}

}  // namespace eng
