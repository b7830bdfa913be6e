#pragma once
// The one random generator all game code uses (seedable; never rand() or random_device).
#include <cstdint>

namespace eng {

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int min_inclusive, int max_exclusive);  // returns min when max <= min
  static float Range(float min_inclusive, float max_inclusive);
  static float value();  // 0..1 inclusive
  static uint32_t NextU32();
  static uint64_t State();  // for determinism hashes
};

}  // namespace eng
