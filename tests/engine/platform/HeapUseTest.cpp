#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/platform/HeapUse.h"

namespace {

// Blocks of each size, held and then freed: the count follows them both ways (freed blocks sit in
// the sanitizer's quarantine, which must not count).
struct Case {
  const char* name;
  size_t blocks;
  size_t bytes;
};

TEST(HeapUse, FollowsWhatIsHeldAndFreed) {
  for (const Case c : {Case{"one large block", 1, size_t{8} << 20}, Case{"many small ones", 2000, 2048}}) {
    SCOPED_TRACE(c.name);
    const auto before = eng::HeapInUseBytes();
    ASSERT_TRUE(before.has_value());
    const size_t total = c.blocks * c.bytes;
    std::vector<std::unique_ptr<char[]>> held;
    for (size_t i = 0; i < c.blocks; ++i) {
      held.push_back(std::make_unique<char[]>(c.bytes));
      held.back()[c.bytes - 1] = 1;
    }
    const size_t holding = *eng::HeapInUseBytes();
    EXPECT_GE(holding, *before + total);
    EXPECT_LT(holding, *before + total + total / 2);
    held.clear();
    held.shrink_to_fit();
    const size_t after = *eng::HeapInUseBytes();
    EXPECT_LT(after, *before + total / 10);
  }
}

}  // namespace
